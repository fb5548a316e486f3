/*
 * Writes each line to standard output as UTF-8 and, while capturing is on, also appends it to one
 * shared list.
 */
#include "Core/Console.h"

#include <cstdio>

namespace {
bool capturing = false;
QStringList& capturedLines() {
  static QStringList lines;
  return lines;
}
}  // namespace

namespace Console {

void print(const QString& line) {
  const QByteArray bytes = line.toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  std::fputc('\n', stdout);
  // Flushed per line, so output already printed survives a crash.
  std::fflush(stdout);
  if (capturing) capturedLines().append(line);
}

void startCapture() {
  capturing = true;
  capturedLines().clear();
}

QStringList takeCaptured() {
  capturing = false;
  QStringList lines;
  lines.swap(capturedLines());
  return lines;
}

QStringList captured() { return capturedLines(); }

}  // namespace Console
