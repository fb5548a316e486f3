// The signals a desktop ends a process with: SIGTERM (the session, kill),
// SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal went away), turned
// into a Qt signal on the main loop. The handler itself only writes the
// signal's number to a socket pair; the loop reads it, so everything the
// app does in answer runs as ordinary main-thread code.
#pragma once

#include <QList>
#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers the first time (needs the application object) and
  // returns the one notifier, which lives as long as the application object.
  static TerminationSignals& install();
  static QList<int> handledSignals();

 signals:
  void received(int signalNumber);

 private:
  explicit TerminationSignals(QObject* parent);
  void readPending();

  QSocketNotifier* notifier_ = nullptr;
};
