#include "Core/Clock.h"

#include <QAbstractEventDispatcher>
#include <QAnimationDriver>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>

// Drives Qt's animations from the manual clock: every frame the clock
// advances, Qt's animation timer reads the clock's time.
class ClockAnimationDriver : public QAnimationDriver {
 public:
  explicit ClockAnimationDriver(const Clock* clock) : clock_(clock) {}
  // Like Qt's own driver, time since the driver last started: Qt adds it to
  // the moment the driver started, so an absolute count would skew every
  // animation that starts after the driver stopped once.
  qint64 elapsed() const override { return clock_->monotonicMs() - startMs_; }
  void frame() { advanceAnimation(); }

 protected:
  void start() override {
    startMs_ = clock_->monotonicMs();
    QAnimationDriver::start();
  }

 private:
  const Clock* clock_;
  qint64 startMs_ = 0;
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
  if (!repeats_) {
    valid_ = false;
    if (realTimer_) realTimer_->stop();
  }
  auto block = block_;  // the block may invalidate or delete this timer
  block();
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

ClockTimer* Clock::every(int ms, QObject* context, std::function<void()> block) {
  return schedule(std::max(1, ms), context, true, std::move(block));
}

ClockTimer* Clock::afterWithoutWaking(int ms, QObject* context, std::function<void()> block) {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread());
  if (manual_ || !dispatcher) return schedule(ms, context, false, std::move(block));
  auto* timer = new ClockTimer(context ? context : this, ms, false, std::move(block));
  timer->order_ = nextOrder_++;
  timer->dueMs_ = realMonotonic().elapsed() + timer->intervalMs_;
  sleepers_.append(timer);
  if (!wakeHooked_) {
    wakeHooked_ = true;
    connect(dispatcher, &QAbstractEventDispatcher::awake, this, &Clock::fireOverdueSleepers);
  }
  return timer;
}

void Clock::fireOverdueSleepers() {
  if (sleepers_.isEmpty()) return;
  const qint64 now = realMonotonic().elapsed();
  QList<ClockTimer*> due;
  sleepers_.removeIf([&](const QPointer<ClockTimer>& t) {
    if (!t || !t->isValid()) return true;
    if (t->dueMs_ > now) return false;
    due.append(t);
    return true;
  });
  std::sort(due.begin(), due.end(), [](const ClockTimer* a, const ClockTimer* b) {
    return a->dueMs_ != b->dueMs_ ? a->dueMs_ < b->dueMs_ : a->order_ < b->order_;
  });
  // Queued behind what woke the loop rather than run inside the dispatcher.
  for (ClockTimer* timer : due) QMetaObject::invokeMethod(timer, &ClockTimer::fire, Qt::QueuedConnection);
}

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

void Clock::dropTimer(ClockTimer* timer) {
  manualTimers_.removeAll(timer);
  sleepers_.removeAll(timer);
}

void Clock::sleep(int ms) {
  const qint64 start = realMonotonic().elapsed();
  for (const auto& work : std::exchange(sleepWork_, {})) work();
  if (manual_) {
    manualNow_ = manualNow_.addMSecs(ms);
    manualMono_ += ms;
  } else {
    const qint64 left = ms - (realMonotonic().elapsed() - start);
    if (left > 0) QThread::msleep(ulong(left));
  }
}

namespace {
// An animation that reads its progress from the clock on every frame Qt's
// animation timer gives it, so it ends exactly when the clock says, whatever
// Qt's own notion of elapsed time. It runs until done, then stops.
class ClockAnimation : public QAbstractAnimation {
 public:
  ClockAnimation(QObject* parent, int ms, std::function<void(qreal)> step, std::function<void()> done)
      : QAbstractAnimation(parent), durationMs_(ms), step_(std::move(step)), done_(std::move(done)),
        startMs_(Clock::instance().monotonicMs()) {}

  int duration() const override { return -1; }

  // Called for each frame and when the clock reaches its end.
  void tick() {
    if (finished_ || state() != Running) return;
    const qint64 elapsed = Clock::instance().monotonicMs() - startMs_;
    const qreal t = durationMs_ <= 0 ? 1.0 : std::clamp(qreal(elapsed) / durationMs_, 0.0, 1.0);
    QPointer<ClockAnimation> self(this);
    if (t < 1.0) {
      if (step_) step_(t);
      return;
    }
    finished_ = true;
    if (step_) step_(1.0);
    if (self && done_) done_();
    if (self) stop();
  }

 protected:
  void updateCurrentTime(int) override { tick(); }

 private:
  int durationMs_;
  std::function<void(qreal)> step_;
  std::function<void()> done_;
  qint64 startMs_;
  bool finished_ = false;
};
}  // namespace

QAbstractAnimation* Clock::animate(QObject* context, int ms, std::function<void(qreal)> step,
                                   std::function<void()> done) {
  auto* animation = new ClockAnimation(context ? context : this, std::max(0, ms), std::move(step), std::move(done));
  animation->start(QAbstractAnimation::DeleteWhenStopped);
  // The end is a timer of its own, so the last frame lands on the exact moment.
  QPointer<ClockAnimation> guard(animation);
  after(std::max(0, ms), animation, [guard] {
    if (guard) guard->tick();
  });
  return animation;
}

void Clock::useManualTime(const QDateTime& start) {
  manualTimers_.clear();
  manual_ = true;
  manualNow_ = start;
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
