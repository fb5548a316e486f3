// The workout timer's repeating one-second tick on the app's clock. Each
// tick is due a whole number of intervals after the tick's anchor, so late
// firings never add up to drift; ticks the app had no time for (a suspended
// process) are skipped, not caught up, as a phone's repeating timer skips
// them.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class ClockTimer;

class TimersTicker : public QObject {
  Q_OBJECT
 public:
  // Ticks every intervalMs after anchorMs (the clock's monotonic count; now
  // when not given) while context exists and until invalidated.
  static TimersTicker* start(QObject* context, int intervalMs, std::function<void()> block,
                             std::optional<qint64> anchorMs = std::nullopt);

  void invalidate();
  bool isValid() const { return valid_; }
  int intervalMs() const { return intervalMs_; }
  // When the tick that is firing now (or fired last) was due.
  qint64 lastDueMs() const { return lastDueMs_; }

 private:
  TimersTicker(QObject* context, int intervalMs, std::function<void()> block, qint64 anchorMs);
  void scheduleNext();
  void fire();

  int intervalMs_;
  std::function<void()> block_;
  qint64 nextDueMs_;
  qint64 lastDueMs_;
  bool valid_ = true;
  QPointer<ClockTimer> pending_;
};
