// The progress screen's figures: the start and current weight, their
// difference as the label and the widget show it, the first weighing after
// a new plan, the unit caption, the widget values on system versions before
// and from 14, and what the screen shows without a weight to compute with.
#include <QLabel>
#include <QtTest>

#include "AppHandler.h"
#include "Banners/BannerQueue.h"
#include "Banners/FloatingBanner.h"
#include "Controls/ViewLayer.h"
#include "Core/Bundle.h"
#include "Core/Console.h"
#include "Core/Device.h"
#include "Core/NotificationCenter.h"
#include "Core/SettingsStore.h"
#include "Desktop/WidgetTimelines.h"
#include "NotificationNames.h"
#include "Progress.h"
#include "Screens/Window.h"
#include "TestEnvironment.h"

namespace {

// The tests read the widget's values straight from the suites under these keys, so they must
// match, letter for letter, what the screen writes; a mismatch would look like a missing value.
const QString kDifferenceKey = QStringLiteral("DifferenceWeightProgress");
const QString kUnitKey = QStringLiteral("MeasureWeightProgress");

// The difference and the unit sit in two separate suites, so a check has to open the one that
// belongs to its key.
SettingsStore& differenceSuite() { return SettingsStore::suite(Bundle::appGroupIdentifier(".WeightProgress")); }
SettingsStore& unitSuite() { return SettingsStore::suite(Bundle::appGroupIdentifier(".MeasureWeightVexor")); }

// The lines the screen printed that are numbers (the difference it logs).
QStringList numberLines() {
  QStringList lines;
  for (const QString& line : Console::captured()) {
    bool number = false;
    line.toDouble(&number);
    if (number) lines << line;
  }
  return lines;
}

// The name must be that of a QLabel on the screen, as the result is used at once without a check.
QString text(Progress* screen, const char* name) { return screen->outlet<QLabel>(name)->text(); }

}  // namespace

// Each test puts weights and unit in place with plan(), opens the screen, which computes while it
// loads, and then compares labels and stored values. Where a value has to have reached the disk,
// SettingsStore::resetAll() comes before the read.
class TestProgressWeights : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

  // Each value is both set in the shared handler and saved, so memory and settings agree when the
  // screen opens. An empty optional means no value at all, which the screen treats differently
  // from 0.0. Call this before open(), since the load already uses the values.
  void plan(std::optional<double> start, std::optional<double> current, std::optional<QString> measure = "kg") {
    AppHandler& app = AppHandler::shared();
    app.Weight = start;
    app.saveWeight();
    app.CurrentWeight = current;
    app.saveCurrentWeight();
    app.Measure = measure;
    app.saveMeasure();
  }

  // By the time this returns, the load and the refresh after appearing have both run, so the tests
  // compare labels and logged lines without moving the clock on.
  Progress* open() {
    auto* screen = new Progress;
    TestEnvironment::showInWindow(screen);
    return screen;
  }

 private slots:
  // QtTest calls init() and cleanup() around each data row too, so every row starts with its own
  // environment. The exact counts of logged lines and observers below depend on that.
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() { env.reset(); }

  // The shown difference is current minus start, rounded to one digit and signed; the logged one
  // is its size without sign or rounding. From 80.0 to 78.0 the label reads "-2.0" and the log
  // "2.0".
  void theDifferenceAsShownAndHandedOn_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("current");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("currentText");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("logged");
    QTest::newRow("loss") << 80.0 << 78.0 << "80.0"
                          << "78.0"
                          << "-2.0"
                          << "2.0";
    QTest::newRow("gain") << 80.0 << 81.5 << "80.0"
                          << "81.5"
                          << "+1.5"
                          << "1.5";
    // An exact zero carries no sign, unlike the tiny loss in the next row.
    QTest::newRow("equal") << 80.0 << 80.0 << "80.0"
                           << "80.0"
                           << "0.0"
                           << "0.0";
    // 79.96 - 80.0 is about -0.04, which rounds to zero but keeps its minus, so a small loss can
    // be told from no change. The log shows the whole double, including the binary remainder of
    // the subtraction.
    QTest::newRow("tiny loss keeps its sign") << 80.0 << 79.96 << "80.0"
                                              << "79.96"
                                              << "-0.0"
                                              << "0.04000000000000625";
    QTest::newRow("rounded to one digit") << 90.0 << 77.66 << "90.0"
                                          << "77.66"
                                          << "-12.3"
                                          << "12.340000000000003";
    // 1.25 has an exact binary form, so this is a true tie between 1.2 and 1.3, and it goes to the
    // even digit: "-1.2". Rounding ties away from zero would give "-1.3".
    QTest::newRow("a tie rounds as printf does") << 80.0 << 78.75 << "80.0"
                                                 << "78.75"
                                                 << "-1.2"
                                                 << "1.25";
    // On paper the loss is 0.05, but the doubles differ by 0.04999999999999716, just under the
    // tie, so the label shows "-0.0" and not "-0.1".
    QTest::newRow("two digits after the point") << 77.55 << 77.5 << "77.55"
                                                << "77.5"
                                                << "-0.0"
                                                << "0.04999999999999716";
  }

  void theDifferenceAsShownAndHandedOn() {
    QFETCH(double, start);
    QFETCH(double, current);
    QFETCH(QString, startText);
    QFETCH(QString, currentText);
    QFETCH(QString, difference);
    QFETCH(QString, logged);
    plan(start, current);
    Progress* screen = open();
    QCOMPARE(text(screen, "originalWeightLabel"), startText);
    QCOMPARE(text(screen, "currentWeightLabel"), currentText);
    QCOMPARE(text(screen, "differenceLabel"), difference);
    // Once at load, once from the refresh after appearing.
    QCOMPARE(numberLines(), (QStringList{logged, logged}));
    SettingsStore::resetAll();  // read back from disk
    QCOMPARE(differenceSuite().string(kDifferenceKey), difference);
  }

  // A current weight of 0.0 stands for nothing weighed yet. The screen then copies the start
  // weight into the handler and the settings before it computes; otherwise the difference would
  // come out as 0.0 - 72.5, "-72.5".
  void theFirstWeighingTakesTheStartWeight() {
    plan(72.5, 0.0);
    Progress* screen = open();
    QCOMPARE(*AppHandler::shared().CurrentWeight, 72.5);
    QCOMPARE(SettingsStore::standard().doubleValue("CurrentBodyWeight"), 72.5);
    QCOMPARE(text(screen, "originalWeightLabel"), QString("72.5"));
    QCOMPARE(text(screen, "currentWeightLabel"), QString("72.5"));
    QCOMPARE(text(screen, "differenceLabel"), QString("0.0"));
    QCOMPARE(differenceSuite().string(kDifferenceKey), QString("0.0"));
  }

  void theLoadMarksThePlanAndListens() {
    plan(80, 79);
    Progress* screen = open();
    // Drops what is held in memory, so the "Yes" below must have been written to disk by the load.
    SettingsStore::resetAll();
    QCOMPARE(SettingsStore::standard().string("MealPlanCreated"), QString("Yes"));
    QCOMPARE(ViewLayer::of(screen->outlet<QWidget>("blueView"))->maskedCorners(),
             ViewLayer::MinXMaxY | ViewLayer::MaxXMaxY);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // The count has to be exactly one for each name: none would leave the screen stale, and a
    // second registration would run the handler twice for each post.
    for (const QString& name : {NotificationNames::updateShadowName, NotificationNames::updateProgressLabelsName,
                                NotificationNames::updateAwardsCollectionViewName})
      QCOMPARE(center.observerCount(name), 1);
  }

  void recomputedOnEachNotice() {
    plan(80, 80);
    Progress* screen = open();
    AppHandler& app = AppHandler::shared();
    app.CurrentWeight = 79.0;
    app.saveCurrentWeight();
    // The post is delivered before it returns, so the label can be compared on the next line.
    NotificationCenter::defaultCenter().post(NotificationNames::updateProgressLabelsName);
    QCOMPARE(text(screen, "differenceLabel"), QString("-1.0"));
    // The field holds the size of the change without its sign; the direction shows in the label
    // and in the widget's text alone.
    QCOMPARE(screen->differenceWeight, 1.0);
    QCOMPARE(differenceSuite().string(kDifferenceKey), QString("-1.0"));
  }

  // The comparison with "kg" is exact. Among these rows, a missing unit and "Kg" with a capital
  // both fall through to pounds, in the caption as well as in the widget's unit.
  void theUnitCaptionAndTheWidgetsUnit_data() {
    QTest::addColumn<std::optional<QString>>("measure");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("unit");
    QTest::newRow("kg") << std::optional<QString>("kg") << "WeightInProgressKg"
                        << "kg";
    QTest::newRow("lb") << std::optional<QString>("lb") << "WeightInProgressLb"
                        << "lb";
    // No value, as opposed to a value that is an empty string.
    QTest::newRow("empty") << std::optional<QString>() << "WeightInProgressLb"
                           << "lb";
    QTest::newRow("Kg is not kg") << std::optional<QString>("Kg") << "WeightInProgressLb"
                                  << "lb";
  }

  void theUnitCaptionAndTheWidgetsUnit() {
    QFETCH(std::optional<QString>, measure);
    QFETCH(QString, caption);
    QFETCH(QString, unit);
    plan(80, 79, measure);
    Progress* screen = open();
    // The data row holds the key of the caption, and the lookup here gives the text to expect, so
    // the test does not depend on the wording.
    QCOMPARE(text(screen, "weightKgLb"), Bundle::localized(caption));
    SettingsStore::resetAll();
    QCOMPARE(unitSuite().string(kUnitKey), unit);
  }

  // 14.0 is the first version for which the values are written, so the rows stand on both sides of
  // that limit.
  void theWidgetValuesBySystemVersion_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("written");
    QTest::newRow("13.7") << "13.7" << false;
    QTest::newRow("14.0") << "14.0" << true;
    QTest::newRow("17.2") << "17.2" << true;
  }

  void theWidgetValuesBySystemVersion() {
    QFETCH(QString, version);
    QFETCH(bool, written);
    // The version has to be set before the screen opens, because the load already decides whether
    // to write the widget's values.
    Device::setSystemVersion(version);
    plan(80, 78);
    // The number of requests is compared with its value from before the screen opened, so requests
    // made earlier do not count.
    const int before = WidgetTimelines::reloadRequests();
    Progress* screen = open();
    // The labels and the award check do not depend on the version.
    QCOMPARE(text(screen, "differenceLabel"), QString("-2.0"));
    QCOMPARE(AppHandler::shared().award(15), 1);
    // At load the unit, then the difference; the refresh after appearing
    // the difference again: each write with its own reload request.
    QCOMPARE(WidgetTimelines::reloadRequests() - before, written ? 3 : 0);
    SettingsStore::resetAll();
    // Before 14 the keys must be absent, not just empty, which is why contains() is asked and not
    // the value.
    QCOMPARE(unitSuite().contains(kUnitKey), written);
    QCOMPARE(differenceSuite().contains(kDifferenceKey), written);
    if (written) {
      QCOMPARE(unitSuite().string(kUnitKey), QString("kg"));
      QCOMPARE(differenceSuite().string(kDifferenceKey), QString("-2.0"));
    }
  }

  // An empty optional and 0.0 are different inputs. A start weight of 0.0 counts as none, and a
  // current weight of 0.0 asks for the start weight to stand in. A figure that cannot be given
  // shows as a dash.
  void withoutAWeightNothingIsMadeUp_data() {
    QTest::addColumn<std::optional<double>>("start");
    QTest::addColumn<std::optional<double>>("current");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("currentText");
    using W = std::optional<double>;
    QTest::newRow("no start weight, first weighing") << W() << W(0.0) << "–"
                                                     << "–";
    QTest::newRow("no start weight, one recorded") << W() << W(78.0) << "–"
                                                   << "78.0";
    // The start weight stands in for a current weight of 0.0 but not for a missing one, so the
    // current label stays a dash although 80.0 is known.
    QTest::newRow("no current weight") << W(80.0) << W() << "80.0"
                                       << "–";
    QTest::newRow("neither") << W() << W() << "–"
                             << "–";
    // Copying the start weight into the current one gives 0.0 again, so there is still nothing to
    // show in either label.
    QTest::newRow("start 0.0, first weighing") << W(0.0) << W(0.0) << "–"
                                               << "–";
    QTest::newRow("start 0.0, one recorded") << W(0.0) << W(78.0) << "–"
                                             << "78.0";
  }

  void withoutAWeightNothingIsMadeUp() {
    QFETCH(std::optional<double>, start);
    QFETCH(std::optional<double>, current);
    QFETCH(QString, startText);
    QFETCH(QString, currentText);
    plan(start, current);
    // The widget's difference from before must not stay standing.
    differenceSuite().setString(kDifferenceKey, QString("-3.0"));
    // Puts the old "-3.0" in place before the screen opens; without it the check for the missing
    // key at the end would pass even if the screen removed nothing.
    differenceSuite().synchronize();
    Progress* screen = open();
    QCOMPARE(text(screen, "originalWeightLabel"), startText);
    QCOMPARE(text(screen, "currentWeightLabel"), currentText);
    QCOMPARE(text(screen, "differenceLabel"), QString("–"));
    QCOMPARE(screen->differenceWeight, 0.0);
    QCOMPARE(numberLines(), QStringList());
    // Without a difference none of the awards 12 to 21 may be granted, and no banner may be
    // waiting either.
    for (int n = 12; n <= 21; ++n) QCOMPARE(AppHandler::shared().award(n), 0);
    QVERIFY(BannerQueue::defaultQueue().banners().isEmpty());
    SettingsStore::resetAll();
    QVERIFY(!differenceSuite().contains(kDifferenceKey));
  }

  // The text has as many digits as it takes to read back the same double, and a whole number still
  // gets ".0". So 80.0 - 77.7 gives "2.299999999999997" and not "2.3".
  void theShortestDecimalText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 80.0 << "80.0";
    QTest::newRow("two digits") << 77.55 << "77.55";
    QTest::newRow("binary fraction") << 80.0 - 77.7 << "2.299999999999997";
    QTest::newRow("small") << 0.5 << "0.5";
    QTest::newRow("zero") << 0.0 << "0.0";
  }

  void theShortestDecimalText() {
    QFETCH(double, value);
    // Inside this method the name text means the fetched column and hides the helper function
    // above.
    QFETCH(QString, text);
    QCOMPARE(Progress::shortestDecimalText(value), text);
  }
};

QTEST_MAIN(TestProgressWeights)
#include "tst_progressweights.moc"
