/*
 * Starts this same executable with "--fatal" and a case name, waits up to 30 seconds, and reports
 * how it ended with everything it printed.
 */
#include "StoppingChild.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

StoppedChild runStoppingChild(const QString& caseName) {
  StoppedChild result;
  QTemporaryDir temporary;
  if (!temporary.isValid()) {
    result.output = "could not make a temporary folder for the child";
    return result;
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // On Unix, Qt takes its temporary folder from TMPDIR.
  environment.insert(QStringLiteral("TMPDIR"), temporary.path());
  QProcess child;
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--fatal"), caseName});
  if (!child.waitForFinished(30'000)) {
    child.kill();
    child.waitForFinished();
    // stopped stays false here, so a child that hangs doesn't count as one that stopped.
    result.output = "the child did not end within 30 s\n" + child.readAll();
    return result;
  }
  result.stopped = child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0;
  result.output = child.readAll();
  return result;
}
