// The meal-time screen: the scene of both storyboards, its food picture
// drawn from all seventeen and no others, every meal-done press counted and
// stored, and the way back to the home tab bar its interface file gives.
#include <QAbstractButton>
#include <QLabel>
#include <QRandomGenerator>
#include <QtTest>
#include <limits>

#include "AppHandler.h"
#include "Core/Bundle.h"
#include "Core/Console.h"
#include "Core/Device.h"
#include "Core/SettingsStore.h"
#include "DailyTools/Eat.h"
#include "OpenHomeScreen.h"
#include "Screens/Storyboard.h"
#include "Screens/TabBarScreen.h"
#include "Screens/Window.h"
#include "TestEnvironment.h"

// Drives the real meal-time screen through its child widgets, found by object name, and reads the
// effects back from the shared singletons. Each test sets the device idiom or stored settings
// first, then builds the screen with the helper, because the helper picks its storyboard from the
// idiom at that moment. The drawing test needs no screen: it feeds a seeded generator straight to
// the static draw function. The data rows cover phone and tablet, and start counts from none to
// the largest.
class TestEat : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

  static Eat* showMealTime() {
    const QString storyboard = Device::isPhone() ? QStringLiteral("Main") : QStringLiteral("iPad");
    auto* eat = Storyboard::named(storyboard).instantiateAs<Eat>(QStringLiteral("eatYourMeal"));
    TestEnvironment::showInWindow(eat);
    return eat;
  }

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  // Destroys the old environment before the next init builds one; assignment alone would construct
  // the new one while the old still lived. Qt Test runs this pair around every data row, not just
  // every function.
  void cleanup() { env.reset(); }

  void drawsEveryPictureAndNoOther() {
    // A fixed seed gives the same draws on each run, so the spread check below cannot fail by
    // chance.
    QRandomGenerator source(20240314);
    // Indexed by the picture number itself, so slot 0 stays unused; the range check returns before
    // a bad number could index the list.
    QList<int> seen(Eat::kFoodPictures + 2, 0);
    // 200 draws per picture: 3400 in all for seventeen, so a count between 121 and 279 passes.
    constexpr int kDraws = 200 * Eat::kFoodPictures;
    for (int i = 0; i < kDraws; ++i) {
      const int n = Eat::drawFoodNumber(source);
      QVERIFY2(n >= 1 && n <= Eat::kFoodPictures, qPrintable(QString::number(n)));
      ++seen[n];
    }
    // Uniform: each of the seventeen comes up near its share of the draws.
    for (int n = 1; n <= Eat::kFoodPictures; ++n)
      QVERIFY2(seen[n] > 120 && seen[n] < 280, qPrintable(QString::number(n)));
    for (int n = 1; n <= Eat::kFoodPictures; ++n) QVERIFY(Bundle::hasImage(Eat::foodPictureName(n)));
    QCOMPARE(Eat::foodPictureName(7), QStringLiteral("food_7"));
  }

  void eachLoadShowsAFoodPicture_data() {
    QTest::addColumn<bool>("tablet");
    QTest::newRow("phone") << false;
    QTest::newRow("tablet") << true;
  }

  void eachLoadShowsAFoodPicture() {
    QFETCH(bool, tablet);
    Device::setIdiom(tablet ? Device::Idiom::Tablet : Device::Idiom::Phone);
    // Accepts 1 to 17 without padding: food_0, food_07 and food_18 all fail.
    const QRegularExpression name(QStringLiteral("^food_([1-9]|1[0-7])$"));
    for (int load = 0; load < 5; ++load) {
      Eat* eat = showMealTime();
      QVERIFY2(name.match(eat->foodName()).hasMatch(), qPrintable(eat->foodName()));
      auto* picture = eat->findChild<QLabel*>(QStringLiteral("foodImage"));
      QVERIFY(picture);
      QVERIFY(!picture->pixmap().isNull());
      QVERIFY(!picture->accessibleName().isEmpty());
      for (auto* button : eat->findChildren<QAbstractButton*>())
        QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
    }
    QCOMPARE(Console::captured(), QStringList());
  }

  void everyMealDoneCountsAndIsStored_data() {
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QList<qint64>>("counts");
    QTest::newRow("from none") << qint64(0) << QList<qint64>{1, 2, 3};
    QTest::newRow("from a stored count") << qint64(41) << QList<qint64>{42, 43, 44};
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    // The first press reaches the maximum and the next two must stay there rather than overflow.
    QTest::newRow("at the largest count") << kMax - 1 << QList<qint64>{kMax, kMax, kMax};
  }

  void everyMealDoneCountsAndIsStored() {
    QFETCH(qint64, start);
    QFETCH(QList<qint64>, counts);
    // A start of 0 writes nothing, so that row covers a missing key.
    if (start) {
      SettingsStore::standard().setInteger("CountMeals", start);
      SettingsStore::standard().synchronize();
    }
    Eat* eat = showMealTime();
    auto* done = eat->findChild<QAbstractButton*>(QStringLiteral("mealDoneButton"));
    QVERIFY(done);
    for (const qint64 count : counts) {
      Console::takeCaptured();
      Console::startCapture();
      done->click();
      // The printed line is the same for every count, 1 or 42 alike.
      QCOMPARE(Console::captured(), QStringList{"--- 1"});
      QCOMPARE(AppHandler::shared().CountMeals, count);
      // On disk before the next press: a fresh store reads it back.
      SettingsStore::resetAll();
      QCOMPARE(SettingsStore::standard().integer("CountMeals"), count);
    }
    QCOMPARE(eat->window()->rootScreen(), eat);
  }

  void homeLookPresentsTheHomeTabBar_data() {
    QTest::addColumn<bool>("tablet");
    QTest::newRow("phone") << false;
    QTest::newRow("tablet") << true;
  }

  void homeLookPresentsTheHomeTabBar() {
    QFETCH(bool, tablet);
    Device::setIdiom(tablet ? Device::Idiom::Tablet : Device::Idiom::Phone);
    Eat* eat = showMealTime();
    auto* homeLook = eat->findChild<QAbstractButton*>(QStringLiteral("homeLook"));
    QVERIFY(homeLook);
    homeLook->click();
    TestEnvironment::advance(1000);
    auto* home = qobject_cast<TabBarScreen*>(eat->presentedScreen());
    QVERIFY(home);
    QCOMPARE(home->selectedIndex(), mealCalendarTab());
    QVERIFY(home->isOnScreen());
    // The tab bar is presented over the meal screen, which stays the window's root.
    QCOMPARE(eat->window()->rootScreen(), eat);
    QCOMPARE(AppHandler::shared().CountMeals, qint64(0));
  }
};

QTEST_MAIN(TestEat)
#include "tst_eat.moc"
