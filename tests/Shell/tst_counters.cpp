// The app's counters: each raise adds one, and a counter already at the
// largest integer stays there instead of wrapping to a negative count, at
// every place the app raises one.
#include <QtTest>
#include <limits>

#include "AppHandler.h"
#include "Banners/BannerQueue.h"
#include "Banners/FloatingBanner.h"
#include "Core/Clock.h"
#include "Core/SettingsStore.h"
#include "CountUp.h"
#include "DailyTools/ToDo.h"
#include "MealsCalendar.h"
#include "PlanDate.h"
#include "Screens/Window.h"
#include "Table/TableView.h"
#include "TestEnvironment.h"

namespace {

// Tries countUp() by itself over a table of counts, then goes through two screens that raise a
// counter: deleting a finished to-do and the first meal. Those tests set the counter on the shared
// AppHandler at or near the limit, run the screen's own action, and compare both the value in
// memory and the one in the settings store.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

}  // namespace

class TestCounters : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() {
    // The default queue outlives a test, so banners left in it are dropped before the environment
    // goes.
    BannerQueue::defaultQueue().removeAll();
    env.reset();
  }

  void countUp_data() {
    QTest::addColumn<qint64>("before");
    QTest::addColumn<qint64>("after");
    QTest::newRow("from zero") << qint64(0) << qint64(1);
    QTest::newRow("to an award's threshold") << qint64(4) << qint64(5);
    QTest::newRow("a negative count") << qint64(-1) << qint64(0);
    QTest::newRow("the smallest integer") << kMin << kMin + 1;
    QTest::newRow("up to the largest integer") << kMax - 1 << kMax;
    // Adding one here would overflow a signed integer, which is undefined in C++, so the count has
    // to be checked before it is raised.
    QTest::newRow("at the largest integer") << kMax << kMax;
  }

  // This slot hides the free function of the same name, hence the leading :: in the call, which
  // changes the counter in place.
  void countUp() {
    QFETCH(qint64, before);
    QFETCH(qint64, after);
    qint64 counter = before;
    ::countUp(counter);
    QCOMPARE(counter, after);
  }

  void deletingAFinishedItemAtTheLargestCount_data() {
    // Both rows end at the largest integer: the first gets there by one raise, the second stays.
    QTest::addColumn<qint64>("before");
    QTest::newRow("one below the largest") << kMax - 1;
    QTest::newRow("at the largest") << kMax;
  }

  void deletingAFinishedItemAtTheLargestCount() {
    QFETCH(qint64, before);
    auto done = std::make_shared<ToDoItem>(QStringLiteral("Finished"));
    done->setDone(true);
    // Saved before the screen exists, so that the screen finds the item when it loads its list.
    ToDo::saveToDoItems({done});
    AppHandler& app = AppHandler::shared();
    app.CountDeletedToDo = before;
    auto* todo = new ToDo;
    TestEnvironment::showInWindow(todo);
    auto* table = todo->findChild<TableView*>("tableView");
    QVERIFY(table);
    QCOMPARE(todo->todoItems().size(), 1);

    const QList<SwipeAction> actions = todo->trailingSwipeActions(table, 0);
    // Calls the first swipe action's handler directly, as a finished swipe would; its completion
    // result is not needed.
    actions.first().handler()(actions.first(), table, [](bool) {});
    QCOMPARE(todo->todoItems().size(), 0);
    QCOMPARE(app.CountDeletedToDo, kMax);
    QCOMPARE(SettingsStore::standard().integer("CountDeletedToDo"), kMax);
    QVERIFY(BannerQueue::defaultQueue().banners().isEmpty());
  }

  void theFirstMealAtTheLargestCount() {
    AppHandler& app = AppHandler::shared();
    const QDateTime start = addCalendarDays(Clock::instance().now(), -4);
    app.Gender = "Female";
    app.Measure = "kg";
    app.Weight = 70;
    app.ZeroDate = start;
    // Every plan day is filled from the same start as ZeroDate, so the calendar finds a complete
    // plan.
    for (int n = 1; n <= AppHandler::kPlanDays; ++n) app.day(n) = planDayText(start, n);
    app.CountMeals = kMax;
    auto* calendar = new MealsCalendar;
    TestEnvironment::showInWindow(calendar);

    calendar->bannerFirstMeal();
    QCOMPARE(app.CountMeals, kMax);
    QCOMPARE(SettingsStore::standard().integer("CountMeals"), kMax);
    // The award is still granted although the count could not rise.
    QCOMPARE(app.award(2), qint64(1));
  }
};

QTEST_MAIN(TestCounters)
#include "tst_counters.moc"
