/*
 * Runs a block at a steady interval by arming one single timer at a time: scheduleNext() sets it,
 * fire() runs the block and then arms the next.
 */
#include "TimersTicker.h"

#include <algorithm>

#include "Core/Clock.h"

TimersTicker* TimersTicker::start(QObject* context, int intervalMs, std::function<void()> block,
                                  std::optional<qint64> anchorMs) {
  // At least 1 ms, since scheduleNext() divides by the interval.
  auto* ticker = new TimersTicker(context, std::max(1, intervalMs), std::move(block),
                                  anchorMs.value_or(Clock::instance().monotonicMs()));
  ticker->scheduleNext();
  return ticker;
}

TimersTicker::TimersTicker(QObject* context, int intervalMs, std::function<void()> block, qint64 anchorMs)
    : QObject(context),
      intervalMs_(intervalMs),
      block_(std::move(block)),
      nextDueMs_(anchorMs + intervalMs),
      lastDueMs_(anchorMs) {}

void TimersTicker::invalidate() {
  if (!valid_) return;
  valid_ = false;
  if (pending_) pending_->invalidate();
  deleteLater();
}

void TimersTicker::scheduleNext() {
  const qint64 now = Clock::instance().monotonicMs();
  // With anchor 0, interval 1000 and now 3500, the due time 1000 gains 3 intervals and becomes
  // 4000.
  if (nextDueMs_ < now) {
    // Missed ticks are dropped; the next one keeps the anchor's rhythm.
    const qint64 missed = (now - nextDueMs_) / intervalMs_ + 1;
    nextDueMs_ += missed * intervalMs_;
  }
  pending_ = Clock::instance().after(int(nextDueMs_ - now), this, [this] { fire(); });
}

void TimersTicker::fire() {
  if (!valid_) return;
  lastDueMs_ = nextDueMs_;
  nextDueMs_ += intervalMs_;
  // The block may delete the ticker, so self is tested before valid_ is read.
  QPointer<TimersTicker> self(this);
  auto block = block_;  // the block may invalidate this ticker
  block();
  if (self && valid_) scheduleNext();
}
