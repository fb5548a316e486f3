// The one way the app writes diagnostic lines: each call is one line on the
// standard output. Tests can capture the lines to check what was said.
#pragma once

#include <QString>
#include <QStringList>

namespace Console {

void print(const QString& line);

// Starts keeping every printed line (still printing them); returns what was
// kept since the last start and stops keeping.
void startCapture();
QStringList takeCaptured();
QStringList captured();

}  // namespace Console
