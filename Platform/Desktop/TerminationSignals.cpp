#include "Desktop/TerminationSignals.h"

#include <errno.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <cstring>

namespace {

// [0] is written by the handler, [1] read by the main loop. Both ends are
// non-blocking: when the pair is full, a signal is already waiting there.
int signalPair[2] = {-1, -1};

void onSignal(int number) {
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t written = ::write(signalPair[0], &byte, 1);
  errno = savedErrno;
}

bool installHandlers() {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPair) != 0) {
    qWarning("TerminationSignals: no socket pair (%s); the default actions stay", strerror(errno));
    return false;
  }
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : TerminationSignals::handledSignals()) {
    struct sigaction previous {};
    ::sigaction(number, nullptr, &previous);
    // Started under nohup, or as a background job of a script, the process
    // was asked to ignore the terminal's hang-up or interrupt; that stays so.
    if (number != SIGTERM && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(number, &action, nullptr);
  }
  return true;
}

}  // namespace

QList<int> TerminationSignals::handledSignals() { return {SIGTERM, SIGINT, SIGHUP}; }

TerminationSignals& TerminationSignals::install() {
  if (!QCoreApplication::instance()) qFatal("TerminationSignals: install before the application object exists");
  static QPointer<TerminationSignals> installed;
  if (!installed) installed = new TerminationSignals(QCoreApplication::instance());
  return *installed;
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  static const bool handlersInstalled = installHandlers();
  if (!handlersInstalled) return;
  notifier_ = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
}

void TerminationSignals::readPending() {
  unsigned char bytes[16];
  ssize_t count;
  while ((count = ::read(signalPair[1], bytes, sizeof bytes)) > 0)
    for (ssize_t i = 0; i < count; ++i) emit received(int(bytes[i]));
}
