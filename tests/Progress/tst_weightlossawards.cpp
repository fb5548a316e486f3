// The weight-loss awards 12 to 21: the kilogram and pound thresholds at and
// just below each edge, the unrounded difference deciding, several banners
// from one check in ascending order, and awards never granted twice.
#include <QLabel>
#include <QtTest>
#include <cmath>

#include "AppHandler.h"
#include "Banners/BannerQueue.h"
#include "Banners/FloatingBanner.h"
#include "Core/Bundle.h"
#include "Core/SettingsStore.h"
#include "Progress.h"
#include "TestEnvironment.h"

namespace {

// Grants awards by showing a Progress screen or by calling its check directly, then reads the
// outcome in three places: AppHandler's memory, the settings store and the banner queue. Each
// Threshold pairs an award with the smallest loss that earns it in either unit, the edge itself
// included. Some tests set differenceWeight by hand to hit an edge exactly; others let the screen
// derive it from two weights. All of this state is shared, so every test runs in a new
// TestEnvironment.
struct Threshold {
  int award;
  double kg;
  double lb;
};
// Award numbers rise by one from row to row. The tests rely on that when they expect t.award - 1
// just below an edge.
const Threshold kThresholds[] = {{12, 0.5, 1.1}, {13, 1.0, 2.2}, {14, 1.5, 3.3}, {15, 2.0, 4.4}, {16, 2.5, 5.5},
                                 {17, 3.0, 6.6}, {18, 3.5, 7.7}, {19, 4.0, 8.8}, {20, 4.5, 9.9}, {21, 5.0, 11.0}};

// Looks at every award, not just 12 to 21, so a weight check that granted an unrelated award would
// fail the comparison too.
QList<int> earned() {
  QList<int> awards;
  for (int n = 1; n <= AppHandler::kAwards; ++n)
    if (AppHandler::shared().award(n) == 1) awards << n;
  return awards;
}

QList<int> storedEarned() {
  QList<int> awards;
  for (int n = 1; n <= AppHandler::kAwards; ++n)
    if (SettingsStore::standard().integer(AppHandler::awardKey(n)) == 1) awards << n;
  return awards;
}

// Both ends count. range(12, 11) is empty, which is how a difference below the first threshold is
// expressed.
QList<int> range(int first, int last) {
  QList<int> numbers;
  for (int n = first; n <= last; ++n) numbers << n;
  return numbers;
}

// The subtitle keys of the queued banners, in queue order.
QStringList bannerKeys(const QString& unit) {
  QStringList keys;
  for (FloatingBanner* banner : BannerQueue::defaultQueue().banners()) {
    // Stays "?" when no weight-loss subtitle in this unit matches, so an unexpected banner shows
    // up in the list instead of being passed over.
    QString found = QStringLiteral("?");
    for (int n = 12; n <= 21; ++n) {
      const QString key = QStringLiteral("CompletedAwardDescription%1%2").arg(n).arg(unit);
      if (banner->subtitle() == Bundle::localized(key)) found = key;
    }
    keys << found;
  }
  return keys;
}

QStringList keysFor(const QList<int>& awards, const QString& unit) {
  QStringList keys;
  for (int n : awards) keys << QStringLiteral("CompletedAwardDescription%1%2").arg(n).arg(unit);
  return keys;
}

}  // namespace

class TestWeightLossAwards : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

  // The weights and the unit go into memory before the screen is built, because showing it already
  // runs the award check. An empty measure stands for no unit chosen.
  Progress* open(double start, double current, std::optional<QString> measure) {
    AppHandler& app = AppHandler::shared();
    app.Weight = start;
    app.CurrentWeight = current;
    app.Measure = measure;
    auto* screen = new Progress;
    TestEnvironment::showInWindow(screen);
    return screen;
  }

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() { env.reset(); }

  void eachThresholdAtAndJustBelow_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("difference");
    QTest::addColumn<int>("highest");  // the highest award reached; 11 for none
    for (const Threshold& t : kThresholds) {
      QTest::addRow("kg %g", t.kg) << "kg" << t.kg << t.award;
      // nextafter gives the largest double below the edge. Even that must miss the award, so the
      // comparison may have no tolerance and no rounding. Just under 0.5 kg the highest is 11, so
      // nothing is granted.
      QTest::addRow("kg below %g", t.kg) << "kg" << std::nextafter(t.kg, 0.0) << t.award - 1;
      QTest::addRow("lb %g", t.lb) << "lb" << t.lb << t.award;
      QTest::addRow("lb below %g", t.lb) << "lb" << std::nextafter(t.lb, 0.0) << t.award - 1;
    }
  }

  void eachThresholdAtAndJustBelow() {
    QFETCH(QString, unit);
    QFETCH(double, difference);
    QFETCH(int, highest);
    // A screen with no loss of its own, so only the check below grants.
    Progress* screen = open(80, 80, unit);
    // Equal weights give no loss, so opening the screen must have granted nothing. Otherwise the
    // result of the explicit check could not be told apart.
    QVERIFY(earned().isEmpty());
    screen->differenceWeight = difference;
    screen->checkWeightLossAwards();
    QCOMPARE(earned(), range(12, highest));
    // The check itself has to save what it grants; nothing in this test calls a save.
    QCOMPARE(storedEarned(), range(12, highest));
    QCOMPARE(bannerKeys(unit), keysFor(range(12, highest), unit));
  }

  void thePoundConstantsAreNotMultiples() {
    // 3 x 1.1 is a little above 3.3: a difference of exactly 3.3 must reach award 14.
    QVERIFY(3 * 1.1 > 3.3);
    Progress* screen = open(80, 80, QString("lb"));
    // A table computed as 3 x 1.1 would stop at award 13 here.
    screen->differenceWeight = 3.3;
    screen->checkWeightLossAwards();
    QCOMPARE(earned(), range(12, 14));
  }

  void throughTheScreensOwnDifference_data() {
    QTest::addColumn<std::optional<QString>>("measure");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("current");
    QTest::addColumn<QList<int>>("awards");
    QTest::addColumn<QString>("label");
    using M = std::optional<QString>;
    // 80.0 - 77.7 lies a little under 2.3 and passes the edges 0.5, 1.0, 1.5 and 2.0, which gives
    // 12 to 15.
    QTest::newRow("kg just under 2.3: four at once") << M("kg") << 80.0 << 77.7 << range(12, 15) << "-2.3";
    QTest::newRow("kg exactly 0.5") << M("kg") << 80.0 << 79.5 << range(12, 12) << "-0.5";
    // 180.0 - 178.9 comes out slightly below 1.1 in binary. The label rounds it to -1.1, yet the
    // award goes by the unrounded value and is withheld.
    QTest::newRow("lb shows -1.1 but is under it") << M("lb") << 180.0 << 178.9 << QList<int>() << "-1.1";
    QTest::newRow("lb 11.5: all ten") << M("lb") << 180.0 << 168.5 << range(12, 21) << "-11.5";
    // 0.8 would pass the first kilogram edge of 0.5 but not the pound edge of 1.1, so an empty
    // result shows that the pound table was used.
    QTest::newRow("no unit is pounds: 0.8") << M() << 80.0 << 79.2 << QList<int>() << "-0.8";
    QTest::newRow("no unit is pounds: 1.2") << M() << 80.0 << 78.8 << range(12, 12) << "-1.2";
    QTest::newRow("a gain grants nothing") << M("kg") << 80.0 << 86.0 << QList<int>() << "+6.0";
  }

  void throughTheScreensOwnDifference() {
    QFETCH(std::optional<QString>, measure);
    QFETCH(double, start);
    QFETCH(double, current);
    QFETCH(QList<int>, awards);
    QFETCH(QString, label);
    Progress* screen = open(start, current, measure);
    QCOMPARE(screen->outlet<QLabel>("differenceLabel")->text(), label);
    QCOMPARE(earned(), awards);
    // The check ran twice (load and the refresh after appearing): one banner
    // per award, queued in ascending order, the first one showing.
    const QString unit = measure == QString("kg") ? "kg" : "lb";
    QCOMPARE(bannerKeys(unit), keysFor(awards, unit));
    // Drops the loaded store so that the next read comes from what was really written, as after a
    // restart.
    SettingsStore::resetAll();
    QCOMPARE(storedEarned(), awards);
  }

  void earnedAwardsAreNotGrantedAgain() {
    AppHandler& app = AppHandler::shared();
    app.award(12) = 1;
    app.award(13) = 1;
    // A loss of about 1.2 kg reaches exactly awards 12 and 13, which are both held already, so
    // neither a new award nor a banner may appear.
    open(80, 78.8, QString("kg"));
    QCOMPARE(earned(), (QList<int>{12, 13}));
    QVERIFY(BannerQueue::defaultQueue().banners().isEmpty());
  }

  void aChangedUnitUsesItsOwnTable() {
    Progress* screen = open(80, 80, QString("lb"));
    screen->differenceWeight = 2.3;
    screen->checkWeightLossAwards();
    QCOMPARE(earned(), range(12, 13));
    AppHandler::shared().Measure = QString("kg");
    // The same 2.3 is judged again, now in kilograms. In pounds it passed 1.1 and 2.2; in
    // kilograms it also passes 1.5 and 2.0, so only 14 and 15 are new.
    screen->checkWeightLossAwards();
    QCOMPARE(earned(), range(12, 15));
    // Banners keep the unit they were granted in, so the first two are looked up as pounds and the
    // rest as kilograms.
    QCOMPARE(bannerKeys("lb").mid(0, 2), keysFor(range(12, 13), "lb"));
    QCOMPARE(bannerKeys("kg").mid(2), keysFor(range(14, 15), "kg"));
  }
};

QTEST_MAIN(TestWeightLossAwards)
#include "tst_weightlossawards.moc"
