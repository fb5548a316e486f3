// Runs this test program again as a child, with "--fatal" and one case name,
// for cases that must stop the process on a programming error. A stopped
// child never runs its destructors, so its temporary folders are made below
// one of this process's, which goes when the call returns.
#pragma once

#include <QByteArray>
#include <QString>

struct StoppedChild {
  // It ended by a signal or with a status other than 0.
  bool stopped = false;
  // Its standard output and error, merged.
  QByteArray output;
};

StoppedChild runStoppingChild(const QString& caseName);
