// The awards of the meal calendar: the plan-week awards 4 to 11 judged by
// today against the plan days, granted once and again after a deletion, the
// first-meal award 2.2 s after the screen loads, and what a tap on any of
// their banners opens.
#include <QLabel>
#include <QtTest>

#include "AppHandler.h"
#include "Banners/BannerPresenter.h"
#include "Banners/BannerQueue.h"
#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "Banners/FloatingBanner.h"
#include "MealsCalendar.h"
#include "Core/NotificationCenter.h"
#include "NotificationNames.h"
#include "OpenHomeScreen.h"
#include "PlanDate.h"
#include "Core/SettingsStore.h"
#include "Screens/TabBarScreen.h"
#include "TestEnvironment.h"
#include "Screens/Window.h"

namespace {

// The timer test stops at 2199 ms, expects no banner, and then steps one more millisecond, so a
// shift of the delay in either direction fails it.
constexpr int kFirstMealMs = 2200;

// A plan whose day `today` is the test's current day (day 3 when not told).
void makePlan(int today = 3) {
  // Works on the shared handler and saves nothing itself, so the plan exists in memory only until
  // the code under test stores something.
  AppHandler& app = AppHandler::shared();
  // Day n of the plan falls n + 1 calendar days after its start. For today = 3 the start is set 4
  // days back, so day 3 lands on the current date.
  const QDateTime start = addCalendarDays(Clock::instance().now(), -(today + 1));
  app.Gender = "Female";
  app.Measure = "kg";
  app.Weight = 70;
  app.ZeroDate = start;
  for (int n = 1; n <= AppHandler::kPlanDays; ++n) app.day(n) = planDayText(start, n);
  // Checks the offset arithmetic above against the clock; if the two drifted apart, every test
  // built on this plan would judge the wrong day.
  QCOMPARE(*app.day(today), planDateText(Clock::instance().now()));
}

QList<FloatingBanner*> banners() { return BannerQueue::defaultQueue().banners(); }

// Keeps only the award check's and the banners' own lines, so other console output can't disturb
// an exact comparison. The captured lines are read, not taken, and a test may call this more than
// once.
QStringList awardLines() {
  QStringList lines;
  for (const QString& line : Console::captured())
    if (line == "Not yet" || line.startsWith("Banner ")) lines << line;
  return lines;
}

// The flags of awards 1..24 that are set, in memory and as stored.
QList<int> earned() {
  QList<int> flags;
  for (int n = 1; n <= AppHandler::kAwards; ++n)
    if (AppHandler::shared().award(n) == 1) flags << n;
  return flags;
}
// Asks the settings store by key instead of the handler, so a flag set in memory but never saved
// shows up as a difference from earned().
QList<int> storedEarned() {
  QList<int> flags;
  for (int n = 1; n <= AppHandler::kAwards; ++n)
    if (SettingsStore::standard().integer(AppHandler::awardKey(n)) == 1) flags << n;
  return flags;
}

// A null banner ends the helper at the first check, before it is dereferenced. The picture is
// compared pixel by pixel as a QImage, because QPixmap has no equality operator, and the expected
// image is loaded at the same side-view size.
void verifyBanner(FloatingBanner* banner, const QString& image, const QString& subtitleKey) {
  QVERIFY(banner);
  QCOMPARE(banner->title(), Bundle::localized("BannerTitle"));
  QCOMPARE(banner->subtitle(), Bundle::localized(subtitleKey));
  auto* picture = qobject_cast<QLabel*>(banner->leftView());
  QVERIFY(picture);
  QCOMPARE(picture->pixmap().toImage(), Bundle::image(image, FloatingBanner::kSideViewSize).toImage());
}

// The click goes to the top-level window at the widget's centre, not straight to the widget. Qt
// then finds the receiver itself, so a widget lying on top would get the click as it would from a
// user.
void clickOn(QWidget* widget) {
  QWidget* top = widget->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
}

}  // namespace

class TestPlanAwards : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // Set by open() or openHome() and cleared in cleanup() before the environment is torn down, so
  // no pointer is carried over into the next test or data row.
  MealsCalendar* screen = nullptr;
  Window* window = nullptr;

  // The calendar alone in a window; it checks the plan weeks as it appears.
  void open() {
    screen = new MealsCalendar;
    window = TestEnvironment::showInWindow(screen);
  }

  // The calendar as tab 0 of the phone's home tab bar.
  void openHome() {
    // On the phone the screen of tab 0 is the calendar itself, so a plain cast of the selected
    // screen finds it; a null result fails the check below.
    TabBarScreen* home = makeHomeScreen(0);
    window = new Window;
    window->setRootScreen(home);
    window->makeKeyAndVisible();
    TestEnvironment::advance(0);
    screen = qobject_cast<MealsCalendar*>(home->selectedScreen());
    QVERIFY(screen);
    QVERIFY(screen->isOnScreen());
  }

 private slots:
  // Fixed once before the first test, so code that formats with the default locale gives the same
  // text on every desktop.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  // Qt Test calls this before each data row too, so every row starts with an environment of its
  // own.
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() {
    screen = nullptr;
    window = nullptr;
    env.reset();
  }

  void eachPlanWeekHasItsAward_data() {
    QTest::addColumn<int>("today");
    QTest::addColumn<int>("award");
    // Awards 4 to 10 take three days from day 7 × (award − 3): award 6 gives 7 × 3 = 21, so 21, 22
    // and 23. Award 11 breaks the pattern with day 60 alone.
    const QList<QPair<int, QList<int>>> weeks{{4, {7, 8, 9}},    {5, {14, 15, 16}}, {6, {21, 22, 23}},
                                              {7, {28, 29, 30}}, {8, {35, 36, 37}}, {9, {42, 43, 44}},
                                              {10, {49, 50, 51}}, {11, {60}}};
    for (const auto& [award, days] : weeks)
      for (int day : days) QTest::addRow("day %d: award %d", day, award) << day << award;
  }

  void eachPlanWeekHasItsAward() {
    QFETCH(int, today);
    QFETCH(int, award);
    makePlan(today);
    open();
    QCOMPARE(banners().size(), 1);
    // The image name pads the award to two digits, the text key does not: award 4 needs
    // "04-calendar" but "CompletedAwardDescription4".
    verifyBanner(banners().first(), QString("%1-calendar").arg(award, 2, 10, QLatin1Char('0')),
                 QString("CompletedAwardDescription%1").arg(award));
    QCOMPARE(earned(), QList<int>{award});
    SettingsStore::resetAll();  // read back from disk
    QCOMPARE(storedEarned(), QList<int>{award});
    // A check that grants doesn't print "Not yet", and the banner's own lines come only as time
    // advances, which has not happened here.
    QCOMPARE(awardLines(), QStringList());
  }

  void otherDaysAreNotYet_data() {
    QTest::addColumn<int>("today");  // 0: no plan-day texts at all
    // The days just outside the groups: 6 and 10 enclose 7 to 9, 13 and 17 enclose 14 to 16, then
    // the day after each later group, and 59 right before day 60.
    for (int day : {1, 6, 10, 13, 17, 24, 31, 38, 45, 52, 59}) QTest::addRow("day %d", day) << day;
    QTest::newRow("no plan days") << 0;
  }

  void otherDaysAreNotYet() {
    QFETCH(int, today);
    if (today > 0) makePlan(today);
    open();
    // Exactly one line is expected: the check prints once for the whole run, not once per week it
    // rules out.
    QCOMPARE(awardLines(), QStringList{"Not yet"});
    QVERIFY(banners().isEmpty());
    QCOMPARE(earned(), QList<int>());
    QCOMPARE(storedEarned(), QList<int>());
  }

  void anEarnedWeekIsNotGrantedAgain() {
    makePlan(8);
    open();
    QCOMPARE(earned(), QList<int>{4});
    // Drops what opening the screen printed, so the empty list below speaks only for the repeated
    // checks.
    Console::takeCaptured();
    Console::startCapture();
    // The same day again: appearing, and the app becoming active.
    screen->checkCalendarAwards();
    NotificationCenter::defaultCenter().post(NotificationNames::updateAllCalendarDataName);
    // Not even "Not yet": a day that matches an earned week ends the check silently.
    QCOMPARE(awardLines(), QStringList());
    QCOMPARE(banners().size(), 1);
    QCOMPARE(earned(), QList<int>{4});
  }

  void oneCheckGrantsOneAward() {
    // Today is both day 8 and day 60 (texts edited by hand): the first group decides.
    makePlan(8);
    AppHandler& app = AppHandler::shared();
    // Now today matches both award 4, through day 8, and award 11, through day 60.
    app.day(60) = app.day(8);
    app.day(7).reset();  // a missing text never matches, and stops nothing
    open();
    QCOMPARE(banners().size(), 1);
    verifyBanner(banners().first(), "04-calendar", "CompletedAwardDescription4");
    QCOMPARE(earned(), QList<int>{4});
    // Award 4 earned: the check stops there, award 11 waits.
    screen->checkCalendarAwards();
    QCOMPARE(banners().size(), 1);
    QCOMPARE(earned(), QList<int>{4});
    QCOMPARE(awardLines(), QStringList());
  }

  void theDeletedPlansDaysGrantAgain() {
    makePlan(15);
    AppHandler& app = AppHandler::shared();
    // Set in memory and saved, so the check on opening finds the week earned and the deletion has
    // a stored flag to remove.
    app.award(5) = 1;
    app.saveAward5();
    open();
    QVERIFY(banners().isEmpty());
    screen->deleteMealPlan();
    QCOMPARE(storedEarned(), QList<int>());
    // The flags are gone, the plan-day texts stay in memory.
    NotificationCenter::defaultCenter().post(NotificationNames::updateAllCalendarDataName);
    QCOMPARE(banners().size(), 1);
    verifyBanner(banners().first(), "05-calendar", "CompletedAwardDescription5");
    QCOMPARE(earned(), QList<int>{5});
    QCOMPARE(storedEarned(), QList<int>{5});
  }

  void theFirstMealIsAwarded2point2sAfterTheLoad_data() {
    QTest::addColumn<int>("countMeals");
    QTest::addColumn<int>("award2");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<int>("countAfter");
    // Only a count of exactly 1 with award 2 unset grants; granting moves the count to 2, which
    // keeps the condition from holding again.
    QTest::newRow("first meal eaten") << 1 << 0 << true << 2;
    QTest::newRow("already earned") << 1 << 1 << false << 1;
    QTest::newRow("no meal yet") << 0 << 0 << false << 0;
    QTest::newRow("counted already") << 2 << 0 << false << 2;
  }

  void theFirstMealIsAwarded2point2sAfterTheLoad() {
    QFETCH(int, countMeals);
    QFETCH(int, award2);
    QFETCH(bool, granted);
    QFETCH(int, countAfter);
    // Day 3 belongs to no plan week, so any banner seen here comes from the first-meal timer.
    makePlan();
    AppHandler& app = AppHandler::shared();
    app.CountMeals = countMeals;
    app.award(2) = award2;
    open();
    TestEnvironment::advance(kFirstMealMs - 1);
    QVERIFY(banners().isEmpty());
    QCOMPARE(app.CountMeals, qint64(countMeals));
    TestEnvironment::advance(1);
    QCOMPARE(banners().size(), granted ? 1 : 0);
    if (granted) verifyBanner(banners().first(), "02-meal", "CompletedAwardDescription2");
    QCOMPARE(app.CountMeals, qint64(countAfter));
    QCOMPARE(app.award(2), qint64(granted || award2 ? 1 : 0));
    if (granted) {
      SettingsStore::resetAll();
      QCOMPARE(SettingsStore::standard().integer("CountMeals"), qint64(2));
      QCOMPARE(storedEarned(), QList<int>{2});
    }
    TestEnvironment::advance(60'000);
    QCOMPARE(banners().size(), 0);  // gone again, and no second one
    QCOMPARE(app.CountMeals, qint64(countAfter));
  }

  void theFirstMealTimerFiresWhileTheScreenIsHidden() {
    makePlan();
    AppHandler::shared().CountMeals = 1;
    openHome();
    auto* home = qobject_cast<TabBarScreen*>(window->rootScreen());
    // Choosing another tab takes the calendar off screen but must not stop the timer its load
    // started.
    home->setSelectedIndex(3);
    QVERIFY(!screen->isOnScreen());
    TestEnvironment::advance(kFirstMealMs);
    QCOMPARE(banners().size(), 1);
    QCOMPARE(AppHandler::shared().award(2), qint64(1));
  }

  void aTapOnTheBannerPresentsAHomeTabBarAtTab2_data() {
    QTest::addColumn<bool>("firstMeal");
    QTest::newRow("plan week") << false;
    QTest::newRow("first meal") << true;
  }

  void aTapOnTheBannerPresentsAHomeTabBarAtTab2() {
    QFETCH(bool, firstMeal);
    // Day 8 grants award 4 as the calendar appears; day 3 grants nothing, which leaves the
    // first-meal row with one banner from the timer alone.
    makePlan(firstMeal ? 3 : 8);
    AppHandler::shared().CountMeals = firstMeal ? 1 : 0;
    openHome();
    auto* home = qobject_cast<TabBarScreen*>(window->rootScreen());
    if (firstMeal) TestEnvironment::advance(kFirstMealMs);
    // A QPointer, because the banner is deleted after the tap and the test checks that it turned
    // null. value(0) gives null for an empty list.
    QPointer<FloatingBanner> banner = BannerQueue::defaultQueue().banners().value(0);
    QVERIFY(banner);
    TestEnvironment::advance(BannerPresenter::kEnterMs);
    QVERIFY(banner->isVisible());
    clickOn(banner);
    TestEnvironment::advance(BannerPresenter::kLeaveMs + 300);
    QVERIFY(!banner);
    // Cuts off what came before the banner: in the first-meal row the week check has already
    // printed "Not yet".
    QCOMPARE(awardLines().mid(awardLines().indexOf("Banner Appeared")),
             (QStringList{"Banner Appeared", "Banner Disappeared"}));

    auto* presented = qobject_cast<TabBarScreen*>(screen->presentedScreen());
    QVERIFY(presented);
    QVERIFY(presented != home);
    QCOMPARE(presented->selectedIndex(), 2);
    // The calendar presents the new tab bar itself; the old one stays the window's root and, under
    // an over-full-screen presentation, stays visible.
    QCOMPARE(presented->presentingScreen(), screen);
    QCOMPARE(presented->modalPresentationStyle(), Screen::PresentationStyle::OverFullScreen);
    QCOMPARE(window->rootScreen(), home);
    QCOMPARE(window->topScreen(), presented);
    QVERIFY(home->isVisible());
  }
};

QTEST_MAIN(TestPlanAwards)
#include "tst_planawards.moc"
