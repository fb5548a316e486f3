/*
 * Keeps one process-wide source of wall time, monotonic time, timers and animations, which runs on
 * real time or on a manual clock moved by hand. In real mode a timer wraps a QTimer; in manual
 * mode it is an entry in manualTimers_ with a due time, and advance() fires the entries in order,
 * stepping Qt's animations between them through the installed driver. Both ways end in
 * ClockTimer::fire(). Timers and animations are children of the context they are given, so they go
 * when it goes. useManualTime() has to come before setNow() and advance(), which do nothing in
 * real mode.
 */
#include "Clock.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>

// Drives Qt's animations from the manual clock: every frame the clock
// advances, Qt's animation timer reads the clock's time.
class ClockAnimationDriver : public QAnimationDriver {
 public:
  explicit ClockAnimationDriver(const Clock* clock) : clock_(clock) {}
  qint64 elapsed() const override { return clock_->monotonicMs(); }
  void frame() { advanceAnimation(); }

 private:
  const Clock* clock_;
};

namespace {
constexpr int kFrameMs = 16;

QElapsedTimer& realMonotonic() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer;
}
}  // namespace

ClockTimer::ClockTimer(QObject* context, int intervalMs, bool repeats, std::function<void()> block)
    : QObject(context), intervalMs_(std::max(0, intervalMs)), repeats_(repeats), block_(std::move(block)) {}

// A second call returns at once. Deletion is deferred because the timer's own block may make this
// call while fire() is still on the stack.
void ClockTimer::invalidate() {
  if (!valid_) return;
  valid_ = false;
  if (realTimer_) realTimer_->stop();
  Clock::instance().dropTimer(this);
  deleteLater();
}

void ClockTimer::fire() {
  if (!valid_) return;
  QPointer<ClockTimer> self(this);
  // A one-shot timer turns invalid before its block runs, so a nested advance() inside the block
  // cannot fire it again.
  if (!repeats_) {
    valid_ = false;
    if (realTimer_) realTimer_->stop();
  }
  auto block = block_;  // the block may invalidate or delete this timer
  block();
  // self is null if the block deleted the timer, and then no member may be touched.
  if (self && !repeats_) {
    Clock::instance().dropTimer(this);
    deleteLater();
  }
}

Clock& Clock::instance() {
  static Clock* clock = new Clock;  // lives for the process, like the main loop
  return *clock;
}

Clock::Clock() { realMonotonic(); }
Clock::~Clock() = default;

QDateTime Clock::now() const { return manual_ ? manualNow_ : QDateTime::currentDateTime(); }

qint64 Clock::monotonicMs() const { return manual_ ? manualMono_ : realMonotonic().elapsed(); }

ClockTimer* Clock::after(int ms, QObject* context, std::function<void()> block) {
  return schedule(ms, context, false, std::move(block));
}

// The interval is at least 1 ms: a repeating manual timer with interval 0 would stay due forever
// and advance() would not end.
ClockTimer* Clock::every(int ms, QObject* context, std::function<void()> block) {
  return schedule(std::max(1, ms), context, true, std::move(block));
}

// On the manual clock the block waits for the next advance(); advance(0) is enough to run it.
void Clock::async(QObject* context, std::function<void()> block) { schedule(0, context, false, std::move(block)); }

ClockTimer* Clock::schedule(int ms, QObject* context, bool repeats, std::function<void()> block) {
  auto* timer = new ClockTimer(context ? context : this, ms, repeats, std::move(block));
  timer->order_ = nextOrder_++;
  if (manual_) {
    timer->dueMs_ = manualMono_ + timer->intervalMs_;
    manualTimers_.append(timer);
  } else {
    timer->realTimer_ = new QTimer(timer);
    timer->realTimer_->setSingleShot(!repeats);
    timer->realTimer_->setTimerType(Qt::PreciseTimer);
    connect(timer->realTimer_, &QTimer::timeout, timer, &ClockTimer::fire);
    timer->realTimer_->start(timer->intervalMs_);
  }
  return timer;
}

void Clock::dropTimer(ClockTimer* timer) { manualTimers_.removeAll(timer); }

// On the manual clock this moves both times at once and fires no timers.
void Clock::sleep(int ms) {
  if (manual_) {
    manualNow_ = manualNow_.addMSecs(ms);
    manualMono_ += ms;
  } else {
    QThread::msleep(ulong(std::max(0, ms)));
  }
}

QAbstractAnimation* Clock::animate(QObject* context, int ms, std::function<void(qreal)> step,
                                   std::function<void()> done) {
  auto* animation = new QVariantAnimation(context ? context : this);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  animation->setDuration(std::max(0, ms));
  connect(animation, &QVariantAnimation::valueChanged, animation,
          [step](const QVariant& v) { if (step) step(v.toReal()); });
  // The closing step(1.0) makes sure the last value is exactly 1 before done runs. An animation
  // stopped early does not finish, so done is then not called.
  connect(animation, &QAbstractAnimation::finished, animation, [done, step]() {
    if (step) step(1.0);
    if (done) done();
  });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
  return animation;
}

void Clock::useManualTime(const QDateTime& start) {
  manualTimers_.clear();
  manual_ = true;
  manualNow_ = start;
  // Monotonic time carries on from the real reading, so it does not restart at zero.
  manualMono_ = realMonotonic().elapsed();
  if (!driver_) driver_ = std::make_unique<ClockAnimationDriver>(this);
  driver_->install();
}

void Clock::useRealTime() {
  for (const auto& timer : std::as_const(manualTimers_))
    if (timer) timer->valid_ = false;
  manualTimers_.clear();
  if (driver_) driver_->uninstall();
  manual_ = false;
}

void Clock::setNow(const QDateTime& moment) {
  if (manual_) manualNow_ = moment;
}

int Clock::pendingTimers() const {
  return int(std::count_if(manualTimers_.begin(), manualTimers_.end(),
                           [](const QPointer<ClockTimer>& t) { return t && t->isValid(); }));
}

// Runs timers and 16 ms frames in time order. With a timer repeating every 10 ms, advance(20)
// fires it at 10, draws a frame at 16, fires it again at 20 and ends with a frame at 20.
void Clock::advance(int ms) {
  if (!manual_) return;
  const qint64 target = manualMono_ + std::max(0, ms);
  // Qt registers a newly started animation through a queued call; deliver it
  // so the first frame below already moves the animation.
  QCoreApplication::sendPostedEvents();
  qint64 nextFrame = manualMono_ + kFrameMs;
  for (;;) {
    manualTimers_.removeIf([](const QPointer<ClockTimer>& t) { return !t || !t->isValid(); });
    ClockTimer* next = nullptr;
    for (const auto& t : std::as_const(manualTimers_)) {
      if (t->dueMs_ > target) continue;
      if (!next || t->dueMs_ < next->dueMs_ || (t->dueMs_ == next->dueMs_ && t->order_ < next->order_))
        next = t;
    }
    // The comparison is strict, so a timer due at the same millisecond as a frame runs first and
    // the frame shows its effect.
    const bool frameFirst = nextFrame <= target && (!next || nextFrame < next->dueMs_);
    if (frameFirst) {
      manualNow_ = manualNow_.addMSecs(nextFrame - manualMono_);
      manualMono_ = nextFrame;
      QCoreApplication::sendPostedEvents();
      driver_->frame();
      nextFrame += kFrameMs;
      continue;
    }
    if (!next) break;
    manualNow_ = manualNow_.addMSecs(next->dueMs_ - manualMono_);
    manualMono_ = next->dueMs_;
    // Rescheduled before firing, since the block may delete the timer. Counting from the old due
    // time avoids drift, and the new order number puts it behind timers already waiting for the
    // same moment.
    if (next->repeats_) {
      next->dueMs_ += next->intervalMs_;
      next->order_ = nextOrder_++;
    }
    next->fire();
  }
  manualNow_ = manualNow_.addMSecs(target - manualMono_);
  manualMono_ = target;
  driver_->frame();
  // Widgets deleted with deleteLater() go now, as they would on the next turn
  // of the real loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
