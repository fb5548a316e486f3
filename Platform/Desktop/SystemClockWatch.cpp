/*
 * Turns kernel and system-bus events into the base class's signals clockChanged, aboutToSleep and
 * woke. The constructor arms a timer descriptor and has the event loop watch it; readTimer() finds
 * out why it woke, arms it again and then reports. The bus signals arrive separately, so either
 * source works without the other.
 */
#include "Desktop/SystemClockWatch.h"

#include <errno.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QString>
#include <cstdint>

namespace {
const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kLoginManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kTimedate = QStringLiteral("org.freedesktop.timedate1");
const QString kTimedatePath = QStringLiteral("/org/freedesktop/timedate1");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
}  // namespace

SystemClockWatch::SystemClockWatch(QDBusConnection systemBus, QObject* parent) : WallClockWatch(parent) {
  // Non-blocking, so that a read with nothing pending returns EAGAIN instead of stalling the event
  // loop; close-on-exec keeps the descriptor out of programs started later.
  timerFd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (timerFd_ >= 0 && arm()) {
    notifier_ = new QSocketNotifier(timerFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SystemClockWatch::readTimer);
  } else if (timerFd_ >= 0) {
    ::close(timerFd_);
    // The value -1 marks the watch as off: watchesClockSet() reads it, and the destructor then
    // closes nothing.
    timerFd_ = -1;
  }
  if (systemBus.isConnected()) {
    systemBus.connect(kLogin, kLoginPath, kLoginManager, QStringLiteral("PrepareForSleep"), this,
                      SLOT(onPrepareForSleep(bool)));
    systemBus.connect(kTimedate, kTimedatePath, kProperties, QStringLiteral("PropertiesChanged"), this,
                      SLOT(onTimeSettingsChanged()));
  }
}

SystemClockWatch::~SystemClockWatch() {
  if (timerFd_ >= 0) ::close(timerFd_);
}

// The timer is only there to be cancelled: it expires far in the future, and
// the kernel cancels it whenever the realtime clock is set.
bool SystemClockWatch::arm() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  itimerspec spec{};
  spec.it_value.tv_sec = now.tv_sec + time_t(50) * 365 * 24 * 60 * 60;
  // Cancelling on a clock change works only for an absolute timer on a realtime clock, hence the
  // current time plus fifty years rather than a plain interval.
  return ::timerfd_settime(timerFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) == 0;
}

void SystemClockWatch::readTimer() {
  std::uint64_t expirations = 0;
  const ssize_t count = ::read(timerFd_, &expirations, sizeof expirations);
  // A wake-up with nothing to read leaves the timer armed as it was.
  if (count < 0 && errno == EAGAIN) return;
  const bool clockSet = count < 0 && errno == ECANCELED;
  // Cancelled or (after fifty years) expired, it needs arming again either way.
  if (!arm()) {
    // The notifier stops before the close, so it does not watch a descriptor number that may be
    // reused.
    notifier_->setEnabled(false);
    ::close(timerFd_);
    timerFd_ = -1;
  }
  // Emitted after arming, so a further clock change during the handlers is still caught.
  if (clockSet) emit clockChanged();
}

void SystemClockWatch::onPrepareForSleep(bool starting) {
  if (starting)
    emit aboutToSleep();
  else
    emit woke();
}

// The signal's arguments are not taken, so every property change announced there counts as a clock
// change, not just a new time zone.
void SystemClockWatch::onTimeSettingsChanged() { emit clockChanged(); }
