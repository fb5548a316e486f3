// The manual clock: timers fire in due order as time is advanced, repeating
// timers keep their rhythm, timers die with their context, and Qt
// animations follow the same time.
#include <QAbstractEventDispatcher>
#include <QtTest>

#include "Core/Clock.h"
#include "TestEnvironment.h"

class TestClock : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

 private slots:
  // A new environment per test, as aDeadlineNeverWakesTheLoopAndRunsAtItsNextWake() switches the
  // one Clock to real time and the test after it advances it by hand.
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() { env.reset(); }

  void timersFireInDueOrderAndTimeMovesWithThem() {
    Clock& clock = Clock::instance();
    const QDateTime start = clock.now();
    QStringList fired;
    QList<qint64> at;
    auto note = [&](const QString& name) {
      fired << name;
      at << start.msecsTo(clock.now());
    };
    // Scheduled last-due first, so the result shows that the due time decides, and for the two at
    // 600 ms the order of scheduling.
    clock.after(2200, nullptr, [&] { note("2.2s"); });
    clock.after(600, nullptr, [&] { note("0.6s"); });
    clock.after(600, nullptr, [&] { note("0.6s second"); });
    clock.async(nullptr, [&] { note("queued"); });
    clock.advance(599);
    QCOMPARE(fired, QStringList{"queued"});
    // Runs from 599 to 5599 ms. In a callback now() is that timer's due time, not the end of the
    // advance, which is why the second list holds 600 and 2200.
    clock.advance(5000);
    QCOMPARE(fired, (QStringList{"queued", "0.6s", "0.6s second", "2.2s"}));
    QCOMPARE(at, (QList<qint64>{0, 600, 600, 2200}));
    QCOMPARE(start.msecsTo(clock.now()), 5599);
  }

  void repeatingTimerKeepsItsRhythmUntilInvalidated() {
    Clock& clock = Clock::instance();
    int ticks = 0;
    ClockTimer* timer = clock.every(1000, nullptr, [&] { ++ticks; });
    clock.advance(90'000);  // a 90-second workout runs at once
    // The tick due exactly at the end of the advance counts: 90,000 / 1000 = 90.
    QCOMPARE(ticks, 90);
    timer->invalidate();
    clock.advance(10'000);
    QCOMPARE(ticks, 90);
  }

  void timerMayInvalidateItselfOrScheduleMore() {
    Clock& clock = Clock::instance();
    int ticks = 0;
    QPointer<ClockTimer> timer;
    // The lambda takes timer by reference, since every() returns it only after the lambda is made.
    // Ticks come at 100, 200 and 300 ms, and the third ends them.
    timer = clock.every(100, nullptr, [&] {
      if (++ticks == 3) timer->invalidate();
    });
    bool chained = false;
    // The inner timer is set at 50 ms and due at 100 ms, which still lies within the running
    // advance.
    clock.after(50, nullptr, [&] { clock.after(50, nullptr, [&] { chained = true; }); });
    clock.advance(1000);
    QCOMPARE(ticks, 3);
    QVERIFY(chained);
  }

  void timerDiesWithItsContext() {
    auto* context = new QObject;
    bool fired = false;
    Clock::instance().after(100, context, [&] { fired = true; });
    delete context;
    Clock::instance().advance(1000);
    QVERIFY(!fired);
    // The timer has to be gone from the clock, not just kept from firing.
    QCOMPARE(Clock::instance().pendingTimers(), 0);
  }

  void sleepMovesTimeWithoutRunningAnything() {
    Clock& clock = Clock::instance();
    const QDateTime start = clock.now();
    bool fired = false;
    clock.after(500, nullptr, [&] { fired = true; });
    clock.sleep(1000);
    QVERIFY(!fired);
    QCOMPARE(start.msecsTo(clock.now()), 1000);
    clock.runPending();
    QVERIFY(fired);
  }

  void aDeadlineNeverWakesTheLoopAndRunsAtItsNextWake() {
    Clock& clock = Clock::instance();
    // Manual time: due like any timer.
    bool manualFired = false;
    clock.afterWithoutWaking(30'000, nullptr, [&] { manualFired = true; });
    clock.advance(29'999);
    QVERIFY(!manualFired);
    clock.advance(1);
    QVERIFY(manualFired);

    // Real time: nothing is set to wake the loop; what wakes it for another
    // reason runs every deadline that has passed, and only those.
    clock.useRealTime();
    QObject context;
    QStringList fired;
    ClockTimer* due = clock.afterWithoutWaking(0, &context, [&] { fired << "due"; });
    ClockTimer* dropped = clock.afterWithoutWaking(0, &context, [&] { fired << "dropped"; });
    clock.afterWithoutWaking(3'600'000, &context, [&] { fired << "in an hour"; });
    // Neither a QTimer child nor a timer registered with the dispatcher exists, so nothing would
    // wake an idle loop for this deadline.
    QVERIFY(due->findChildren<QTimer*>().isEmpty());
    QVERIFY(QAbstractEventDispatcher::instance()->registeredTimers(due).isEmpty());
    dropped->invalidate();
    // Stands for the other reason to wake. Several turns follow, so the deadline may run in a
    // later turn than the event.
    QCoreApplication::postEvent(&context, new QEvent(QEvent::User));
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    QCOMPARE(fired, QStringList{"due"});
  }

  void animationsFollowTheClock_data() {
    QTest::addColumn<int>("idleBefore");
    QTest::newRow("first animation") << 0;
    QTest::newRow("after the driver stopped") << 5000;
  }

  void animationsFollowTheClock() {
    QFETCH(int, idleBefore);
    {
      // An earlier animation runs out and the driver stops, then time passes.
      QObject earlier;
      Clock::instance().animate(&earlier, 100, {});
      Clock::instance().advance(200);
      // With 5000 ms idle, an animation counted from before the pause would be over at its first
      // step; the check half way expects about 300 / 600 = 0.5.
      Clock::instance().advance(idleBefore);
    }
    QObject context;
    QList<qreal> steps;
    bool done = false;
    Clock::instance().animate(&context, 600, [&](qreal t) { steps << t; }, [&] { done = true; });
    Clock::instance().advance(300);
    QVERIFY(!done);
    QVERIFY(!steps.isEmpty());
    QVERIFY(steps.last() > 0.3 && steps.last() < 0.7);
    // Ends 700 ms after the start, past the 600 ms; the last step has to be exactly 1.0.
    Clock::instance().advance(400);
    QVERIFY(done);
    QCOMPARE(steps.last(), 1.0);
  }
};

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
