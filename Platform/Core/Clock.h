// One clock and scheduler for the whole app: the current moment, one-shot and
// repeating timers on the main loop, queued blocks, a blocking pause and view
// animations. Tests switch it to manual time and advance it, so a timer due in
// 90 s fires at once and every running animation follows the same time.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QAbstractAnimation;
class ClockAnimationDriver;
class QTimer;

// A scheduled timer. It belongs to the context object it was scheduled for and
// stops for good when that object goes away or when invalidate() is called.
class ClockTimer : public QObject {
  Q_OBJECT
 public:
  void invalidate();
  bool isValid() const { return valid_; }
  bool repeats() const { return repeats_; }
  int intervalMs() const { return intervalMs_; }

 private:
  friend class Clock;
  ClockTimer(QObject* context, int intervalMs, bool repeats, std::function<void()> block);
  void fire();

  int intervalMs_;
  bool repeats_;
  bool valid_ = true;
  qint64 dueMs_ = 0;  // manual time only
  quint64 order_ = 0;
  QTimer* realTimer_ = nullptr;
  std::function<void()> block_;
};

class Clock : public QObject {
  Q_OBJECT
 public:
  static Clock& instance();

  // The current moment (local time) and a monotonic millisecond count.
  QDateTime now() const;
  qint64 monotonicMs() const;

  // Runs block once after ms milliseconds, or every ms milliseconds, on the
  // main loop while context exists. A null context ties it to the clock.
  ClockTimer* after(int ms, QObject* context, std::function<void()> block);
  ClockTimer* every(int ms, QObject* context, std::function<void()> block);
  // Like after(), but the main loop is never woken for it: in real time the
  // block runs once the loop wakes for anything else after ms milliseconds.
  // For deadlines whose passing only matters to what the app does next, so
  // an app that waits does not wake just to note that time ran out.
  ClockTimer* afterWithoutWaking(int ms, QObject* context, std::function<void()> block);
  // Runs block on the main loop after the current event.
  void async(QObject* context, std::function<void()> block);

  // Blocks the main thread; nothing scheduled runs meanwhile, but the work
  // handed to duringNextSleep() runs first, inside the same span of time.
  void sleep(int ms);
  // Work handed over several times runs in the order it came; an empty
  // function drops what has not run.
  void duringNextSleep(std::function<void()> work) {
    if (work)
      sleepWork_.push_back(std::move(work));
    else
      sleepWork_.clear();
  }

  // Animates from 0 to 1 over ms milliseconds, calling step with the
  // progress, then done. The animation follows this clock and stops with
  // context. Returns the running animation.
  QAbstractAnimation* animate(QObject* context, int ms, std::function<void(qreal)> step,
                              std::function<void()> done = {});

  // Manual time, for tests.
  void useManualTime(const QDateTime& start);
  void useRealTime();
  bool isManual() const { return manual_; }
  void setNow(const QDateTime& moment);  // wall clock only; timers keep their due times
  void advance(int ms);                  // fires due timers and animation frames in order
  void runPending() { advance(0); }
  int pendingTimers() const;

 private:
  Clock();
  ~Clock() override;
  ClockTimer* schedule(int ms, QObject* context, bool repeats, std::function<void()> block);
  void dropTimer(ClockTimer* timer);
  void fireOverdueSleepers();
  friend class ClockTimer;

  bool manual_ = false;
  QDateTime manualNow_;
  qint64 manualMono_ = 0;
  quint64 nextOrder_ = 0;
  QList<QPointer<ClockTimer>> manualTimers_;
  // Real-time timers of afterWithoutWaking(), checked when the loop wakes.
  QList<QPointer<ClockTimer>> sleepers_;
  bool wakeHooked_ = false;
  std::unique_ptr<ClockAnimationDriver> driver_;
  std::vector<std::function<void()>> sleepWork_;
};
