// Daily triggers against the wall clock: the instant of a day's trigger
// around daylight-saving changes, and the scheduler's one timer through
// clock jumps, sleep, time-zone changes and restarts of its triggers. The
// clock is the manual one: setNow() moves the wall clock alone, as a clock
// change or a sleep does, advance() moves both.
#include <QtTest>

#include "Core/Clock.h"
#include "Desktop/DailyTrigger.h"
#include "Desktop/NotificationScheduler.h"
#include "Desktop/WallClockWatch.h"
#include "TestEnvironment.h"

namespace {
const QTimeZone berlin("Europe/Berlin");
const QTimeZone newYork("America/New_York");

QDateTime inBerlin(int y, int m, int d, int h, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min), berlin); }
QDateTime utc(int y, int m, int d, int h, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::utc());
}

// The scheduler under test with what it has said.
struct Rig {
  WallClockWatch watch;
  NotificationScheduler scheduler{&watch};
  QStringList due;
  Rig() {
    QObject::connect(&scheduler, &NotificationScheduler::due, [this](const QStringList& ids) { due << ids; });
  }
  QStringList takeDue() { return std::exchange(due, {}); }
  // Moves the wall clock alone, then says so the way the machine would.
  void setClock(const QDateTime& moment) {
    Clock::instance().setNow(moment);
    emit watch.clockChanged();
  }
  void sleepUntil(const QDateTime& moment) {
    emit watch.aboutToSleep();
    Clock::instance().setNow(moment);
    emit watch.woke();
  }
  // Runs the clock (both) up to one millisecond before moment, then to it:
  // the trigger must be heard at moment exactly, not before.
  bool firesAt(const QDateTime& moment, const QString& id) {
    const qint64 wait = Clock::instance().now().msecsTo(moment);
    if (wait < 1) return false;
    pass(wait - 1);
    if (!due.isEmpty()) return false;
    pass(1);
    return takeDue() == QStringList{id};
  }
  // Days of advance() would step through millions of animation frames. The
  // manual clock's sleep moves both clocks at once; advance(0) then fires
  // what came due, each timer with the clock at its own due moment.
  static void pass(qint64 ms) {
    Clock::instance().sleep(int(ms));
    Clock::instance().advance(0);
  }
};
}  // namespace

class TestUserNotificationsSchedule : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

  void start(const QDateTime& moment) { env = std::make_unique<TestEnvironment>(moment); }

 private slots:
  void cleanup() { env.reset(); }

  void fireDateOfADay_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTimeZone>("zone");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("winter") << QDate(2024, 3, 14) << berlin << 7 << 30 << utc(2024, 3, 14, 6, 30);
    QTest::newRow("summer") << QDate(2024, 7, 1) << berlin << 7 << 30 << utc(2024, 7, 1, 5, 30);
    // The clock jumps from 02:00 to 03:00: it passes 02:30 at the jump.
    QTest::newRow("skipped by spring forward") << QDate(2024, 3, 31) << berlin << 2 << 30 << utc(2024, 3, 31, 1, 0);
    QTest::newRow("spring-forward day, later") << QDate(2024, 3, 31) << berlin << 8 << 0 << utc(2024, 3, 31, 6, 0);
    // 02:30 comes twice; the first counts.
    QTest::newRow("doubled by fall back") << QDate(2024, 10, 27) << berlin << 2 << 30 << utc(2024, 10, 27, 0, 30);
    QTest::newRow("midnight in New York") << QDate(2024, 11, 3) << newYork << 0 << 0 << utc(2024, 11, 3, 4, 0);
    QTest::newRow("utc") << QDate(2024, 3, 31) << QTimeZone::utc() << 2 << 30 << utc(2024, 3, 31, 2, 30);
  }
  void fireDateOfADay() {
    QFETCH(QDate, day);
    QFETCH(QTimeZone, zone);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QDateTime, expected);
    QCOMPARE(DailyTrigger(hour, minute).fireDateOn(day, zone).toUTC(), expected);
  }

  void firesDailyWithOneTimerAndNoPolling() {
    start(inBerlin(2024, 3, 14, 14));
    Rig rig;
    rig.scheduler.set("A", DailyTrigger(15, 0));
    QCOMPARE(Clock::instance().pendingTimers(), 1);
    QVERIFY(rig.firesAt(inBerlin(2024, 3, 14, 15), "A"));
    QCOMPARE(Clock::instance().pendingTimers(), 1);
    QVERIFY(rig.firesAt(inBerlin(2024, 3, 15, 15), "A"));
    rig.scheduler.removeAll();
    QCOMPARE(Clock::instance().pendingTimers(), 0);
    QVERIFY(!rig.scheduler.nextFireDate().isValid());
  }

  void replacingATriggerMovesItsTime() {
    start(inBerlin(2024, 3, 14, 14));
    Rig rig;
    rig.scheduler.set("A", DailyTrigger(15, 0));
    rig.scheduler.set("B", DailyTrigger(16, 0));
    rig.scheduler.set("A", DailyTrigger(17, 0));
    QVERIFY(rig.firesAt(inBerlin(2024, 3, 14, 16), "B"));
    QVERIFY(rig.firesAt(inBerlin(2024, 3, 14, 17), "A"));
    rig.scheduler.remove("B");
    QVERIFY(rig.firesAt(inBerlin(2024, 3, 15, 17), "A"));
  }

  void aNewTriggerCountsOnlyFromNow() {
    start(inBerlin(2024, 3, 14, 7));
    Rig rig;
    rig.scheduler.set("A", DailyTrigger(7, 30));
    // The wall clock moved on unannounced; B's time lies behind it.
    Clock::instance().setNow(inBerlin(2024, 3, 14, 9));
    rig.scheduler.set("B", DailyTrigger(8, 0));
    TestEnvironment::advance(0);
    QCOMPARE(rig.takeDue(), QStringList{"A"});
    QCOMPARE(rig.scheduler.nextFireDate(), inBerlin(2024, 3, 15, 7, 30));
  }

  // From 07:00, with a trigger at 08:00, the clock is set to another moment.
  void clockSet_data() {
    QTest::addColumn<QDateTime>("setTo");
    QTest::addColumn<bool>("dueAtOnce");
    QTest::addColumn<QDateTime>("next");
    QTest::newRow("forward, short of it") << inBerlin(2024, 3, 14, 7, 59) << false << inBerlin(2024, 3, 14, 8);
    QTest::newRow("forward, across it") << inBerlin(2024, 3, 14, 9) << true << inBerlin(2024, 3, 15, 8);
    QTest::newRow("forward, across days") << inBerlin(2024, 3, 18, 9) << true << inBerlin(2024, 3, 19, 8);
    QTest::newRow("back, same day") << inBerlin(2024, 3, 14, 5) << false << inBerlin(2024, 3, 14, 8);
    QTest::newRow("back, a day") << inBerlin(2024, 3, 13, 10) << false << inBerlin(2024, 3, 14, 8);
  }
  void clockSet() {
    QFETCH(QDateTime, setTo);
    QFETCH(bool, dueAtOnce);
    QFETCH(QDateTime, next);
    start(inBerlin(2024, 3, 14, 7));
    Rig rig;
    rig.scheduler.set("A", DailyTrigger(8, 0));
    rig.setClock(setTo);
    QCOMPARE(rig.takeDue(), dueAtOnce ? QStringList{"A"} : QStringList{});
    QCOMPARE(rig.scheduler.nextFireDate(), next);
    QVERIFY(rig.firesAt(next, "A"));
  }

  // After 08:00 fired, the clock goes back before it.
  void clockSetBackAfterItFired_data() {
    QTest::addColumn<QDateTime>("setTo");
    QTest::addColumn<QDateTime>("next");
    // Not twice the same day (a clock corrected by a few minutes, say).
    QTest::newRow("same day") << inBerlin(2024, 3, 14, 7, 58) << inBerlin(2024, 3, 15, 8);
    // A day it has not been on yet, as far as the clock now says.
    QTest::newRow("the day before") << inBerlin(2024, 3, 13, 7) << inBerlin(2024, 3, 13, 8);
  }
  void clockSetBackAfterItFired() {
    QFETCH(QDateTime, setTo);
    QFETCH(QDateTime, next);
    start(inBerlin(2024, 3, 14, 7));
    Rig rig;
    rig.scheduler.set("A", DailyTrigger(8, 0));
    QVERIFY(rig.firesAt(inBerlin(2024, 3, 14, 8), "A"));
    TestEnvironment::advance(60'000);
    rig.setClock(setTo);
    QCOMPARE(rig.takeDue(), QStringList{});
    QCOMPARE(rig.scheduler.nextFireDate(), next);
    QVERIFY(rig.firesAt(next, "A"));
  }

  // From 07:00 with triggers at 08:00 and 12:00 the machine sleeps.
  void sleep_data() {
    QTest::addColumn<QDateTime>("wakeAt");
    QTest::addColumn<QStringList>("dueOnWaking");
    QTest::addColumn<QDateTime>("next");
    QTest::addColumn<QString>("nextId");
    QTest::newRow("short of both") << inBerlin(2024, 3, 14, 7, 30) << QStringList{} << inBerlin(2024, 3, 14, 8) << "A";
    QTest::newRow("across one") << inBerlin(2024, 3, 14, 10) << QStringList{"A"} << inBerlin(2024, 3, 14, 12) << "B";
    QTest::newRow("across both") << inBerlin(2024, 3, 14, 13) << QStringList{"A", "B"} << inBerlin(2024, 3, 15, 8)
                                 << "A";
    QTest::newRow("across days") << inBerlin(2024, 3, 17, 9) << QStringList{"A", "B"} << inBerlin(2024, 3, 17, 12)
                                 << "B";
  }
  void sleep() {
    QFETCH(QDateTime, wakeAt);
    QFETCH(QStringList, dueOnWaking);
    QFETCH(QDateTime, next);
    QFETCH(QString, nextId);
    start(inBerlin(2024, 3, 14, 7));
    Rig rig;
    rig.scheduler.set("A", DailyTrigger(8, 0));
    rig.scheduler.set("B", DailyTrigger(12, 0));
    rig.sleepUntil(wakeAt);
    QCOMPARE(rig.takeDue(), dueOnWaking);
    // The timer set before the sleep, an hour of monotonic time, is gone:
    // nothing comes an hour after waking unless it is due by the wall clock.
    QVERIFY(rig.firesAt(next, nextId));
  }

  void aSleepNobodyAnnouncedIsCaughtByTheLateTimer() {
    start(inBerlin(2024, 3, 14, 7));
    Rig rig;
    rig.scheduler.set("A", DailyTrigger(8, 0));
    Clock::instance().setNow(inBerlin(2024, 3, 16, 10));
    Rig::pass(60 * 60 * 1000);
    QCOMPARE(rig.takeDue(), QStringList{"A"});
    QCOMPARE(rig.scheduler.nextFireDate(), inBerlin(2024, 3, 17, 8));
  }

  void daylightSaving_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<QDateTime>("second");
    QTest::newRow("02:30, spring forward")
        << inBerlin(2024, 3, 30, 12) << 2 << 30 << utc(2024, 3, 31, 1, 0) << utc(2024, 4, 1, 0, 30);
    QTest::newRow("08:00, spring forward")
        << inBerlin(2024, 3, 30, 9) << 8 << 0 << utc(2024, 3, 31, 6, 0) << utc(2024, 4, 1, 6, 0);
    QTest::newRow("02:30, fall back") << inBerlin(2024, 10, 26, 12) << 2 << 30 << utc(2024, 10, 27, 0, 30)
                                      << utc(2024, 10, 28, 1, 30);
    QTest::newRow("08:00, fall back") << inBerlin(2024, 10, 26, 12) << 8 << 0 << utc(2024, 10, 27, 7, 0)
                                      << utc(2024, 10, 28, 7, 0);
  }
  void daylightSaving() {
    QFETCH(QDateTime, start);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QDateTime, first);
    QFETCH(QDateTime, second);
    this->start(start);
    Rig rig;
    rig.scheduler.set("A", DailyTrigger(hour, minute));
    // Only monotonic time passes: no clock change is announced for a
    // daylight-saving change, and none is needed.
    QVERIFY(rig.firesAt(first, "A"));
    QVERIFY(rig.firesAt(second, "A"));
  }

  // At 07:00 in Berlin with a trigger at 08:00, the machine's time zone changes.
  void timeZoneChange_data() {
    QTest::addColumn<QTimeZone>("zone");
    QTest::addColumn<bool>("dueAtOnce");
    QTest::addColumn<QDateTime>("next");
    // 07:00 in Berlin is 02:00 in New York: 08:00 comes again there.
    QTest::newRow("west") << newYork << false << QDateTime(QDate(2024, 3, 14), QTime(8, 0), newYork);
    // 07:00 in Berlin is 10:30 in Kolkata: the wall clock jumped over 08:00.
    QTest::newRow("east") << QTimeZone("Asia/Kolkata") << true
                          << QDateTime(QDate(2024, 3, 15), QTime(8, 0), QTimeZone("Asia/Kolkata"));
  }
  void timeZoneChange() {
    QFETCH(QTimeZone, zone);
    QFETCH(bool, dueAtOnce);
    QFETCH(QDateTime, next);
    start(inBerlin(2024, 3, 14, 7));
    Rig rig;
    rig.scheduler.set("A", DailyTrigger(8, 0));
    rig.setClock(Clock::instance().now().toTimeZone(zone));
    QCOMPARE(rig.takeDue(), dueAtOnce ? QStringList{"A"} : QStringList{});
    QVERIFY(rig.firesAt(next, "A"));
  }
};

QTEST_MAIN(TestUserNotificationsSchedule)
#include "tst_usernotificationsschedule.moc"
