// The app, or its test stand-in, in a child process. It inherits this
// test's folders (settings and data from TestEnvironment, the runtime
// directory and home from isolateRuntime), so parallel test runs never meet,
// and starts with the default action for every signal it is sent. Each wait
// is bounded and polls for what it waits for.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

class ChildApp {
 public:
  static constexpr int kWaitMs = 30'000;

  // Points XDG_RUNTIME_DIR (made with mode 0700, as the desktop makes it)
  // and HOME below root, for this process and the children it starts.
  static void isolateRuntime(const QString& root);
  // Stores a plan, so a child launches into the home tab bar.
  static void storePlan();
  // The titles the to-do file holds now, as the app would load them.
  static QStringList storedToDoTitles();

  ChildApp(const QString& program, const QStringList& arguments);
  ~ChildApp();

  // True once the child printed exactly this line on its standard output.
  bool waitForLine(const QString& line, int ms = kWaitMs);
  bool hasPrinted(const QString& line) const;
  bool waitForExit(int ms = kWaitMs);
  bool isRunning() const;
  void sendSignal(int number);
  // Whether it ended by returning status, rather than by a signal.
  bool exitedWith(int status) const;
  // What it printed on both channels, for failure messages.
  QByteArray transcript() const;

 private:
  void collect();

  std::unique_ptr<QProcess> process_;
  QByteArray out_;
  QByteArray err_;
};
