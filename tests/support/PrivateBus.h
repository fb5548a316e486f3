// A session bus of the test's own (a dbus-daemon child), so nothing reaches
// the user's bus and no desktop session is needed. address() is empty when
// dbus-daemon is missing; tests then skip.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

class PrivateBus {
 public:
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  QString address() const { return address_; }
  // This process's environment with the bus as the session bus, for children.
  QProcessEnvironment environment() const;

 private:
  QProcess process_;
  QString address_;
};
