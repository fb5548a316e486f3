/*
 * Runs a program as a child process and gathers what it prints, so a test can wait for a line or
 * for its end and then judge the result. The environment and the stored plan must be prepared
 * before construction, because the constructor starts the child at once. The waits move new output
 * into two buffers, and the line check and the transcript see only what has been moved there.
 */
#include "ChildApp.h"

#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <algorithm>

#include "Core/Error.h"
#include "Core/SettingsStore.h"
#include "DailyTools/ToDo.h"

void ChildApp::isolateRuntime(const QString& root) {
  const QString runtime = root + QStringLiteral("/runtime");
  const QString home = root + QStringLiteral("/home");
  QDir().mkpath(runtime);
  QDir().mkpath(home);
  // mkpath leaves the mode to the umask, so the owner-only permissions are set separately.
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
  qputenv("HOME", home.toUtf8());
}

void ChildApp::storePlan() {
  SettingsStore::standard().setString("MealPlanCreated", "Yes");
  // The child reads the settings from disk, so they must be written out before it starts.
  SettingsStore::standard().synchronize();
}

// A failed load gives an empty list, the same as a file without items.
QStringList ChildApp::storedToDoTitles() {
  Error error;
  QStringList titles;
  if (const auto items = ToDo::loadToDoItems(&error))
    for (const auto& item : *items) titles << item->title();
  return titles;
}

ChildApp::ChildApp(const QString& program, const QStringList& arguments) : process_(std::make_unique<QProcess>()) {
  // A test run from a script's background job or under nohup ignores some
  // of these, and an ignored signal stays ignored across exec.
  process_->setChildProcessModifier([] {
    for (int number : {SIGTERM, SIGINT, SIGHUP}) ::signal(number, SIG_DFL);
    // The signal mask also survives exec, so a blocked signal would never reach the child; an
    // empty mask unblocks them all.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
  });
  process_->start(program, arguments);
  if (!process_->waitForStarted(kWaitMs)) qWarning("ChildApp: %s did not start", qPrintable(program));
}

// Kills a child that is still running and waits for it, so none outlives its test.
ChildApp::~ChildApp() {
  if (process_->state() == QProcess::NotRunning) return;
  process_->kill();
  process_->waitForFinished(kWaitMs);
}

void ChildApp::collect() {
  out_ += process_->readAllStandardOutput();
  err_ += process_->readAllStandardError();
}

bool ChildApp::hasPrinted(const QString& line) const {
  return QString::fromUtf8(out_).split(QLatin1Char('\n')).contains(line);
}

bool ChildApp::waitForLine(const QString& line, int ms) {
  const QDeadlineTimer deadline(ms);
  for (;;) {
    // Output is collected before the state is checked, so a line printed just before the child
    // ended is still found.
    collect();
    if (hasPrinted(line)) return true;
    if (process_->state() == QProcess::NotRunning || deadline.hasExpired()) return false;
    // Waits in slices of at most 100 ms, so the child's end and the deadline are noticed even when
    // nothing is printed.
    process_->waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 100)));
  }
}

bool ChildApp::waitForExit(int ms) {
  // waitForFinished returns false for a process that has already ended, so the state is asked
  // first.
  const bool finished = process_->state() == QProcess::NotRunning || process_->waitForFinished(ms);
  collect();
  return finished;
}

bool ChildApp::isRunning() const { return process_->state() != QProcess::NotRunning; }

void ChildApp::sendSignal(int number) { ::kill(pid_t(process_->processId()), number); }

bool ChildApp::exitedWith(int status) const {
  // The exit code means something only after a normal exit, so the way it ended is checked before
  // the code.
  return process_->state() == QProcess::NotRunning && process_->exitStatus() == QProcess::NormalExit &&
         process_->exitCode() == status;
}

QByteArray ChildApp::transcript() const { return "stdout:\n" + out_ + "\nstderr:\n" + err_; }
