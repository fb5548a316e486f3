/*
 * Runs dbus-daemon as a child for the object's lifetime and keeps the address it prints.
 */
#include "PrivateBus.h"

#include <QStandardPaths>

PrivateBus::PrivateBus() {
  const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
  if (daemon.isEmpty()) return;
  // --nofork keeps the daemon the very process QProcess tracks, so the destructor's terminate()
  // reaches it.
  process_.start(daemon, {"--session", "--nofork", "--print-address=1"});
  if (!process_.waitForStarted() || !process_.waitForReadyRead(30'000)) return;
  address_ = QString::fromUtf8(process_.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  process_.waitForFinished();
}

QProcessEnvironment PrivateBus::environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
  return env;
}
