// The machine's wall-clock announcements: a timerfd armed with
// TFD_TIMER_CANCEL_ON_SET wakes when the realtime clock is set (recent
// kernels also wake it on resume), logind's PrepareForSleep comes before
// sleep and after waking, and timedated's property change comes with a new
// time zone. Either bus may be missing; what it would announce is then
// simply not heard, and the next timer still recomputes from the wall clock.
#pragma once

#include <QDBusConnection>

#include "Desktop/WallClockWatch.h"

class QSocketNotifier;

class SystemClockWatch : public WallClockWatch {
  Q_OBJECT
 public:
  explicit SystemClockWatch(QDBusConnection systemBus = QDBusConnection::systemBus(), QObject* parent = nullptr);
  ~SystemClockWatch() override;

  // Whether the kernel's clock-set announcement is being heard.
  bool watchesClockSet() const { return timerFd_ >= 0; }

 private slots:
  void onPrepareForSleep(bool starting);
  void onTimeSettingsChanged();

 private:
  bool arm();
  void readTimer();

  int timerFd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};
