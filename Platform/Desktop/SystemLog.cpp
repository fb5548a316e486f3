/*
 * Fills a format with its arguments and sends the text to syslog, or keeps it in memory while
 * recording. write() chooses between the two under one mutex, which also guards the recording flag
 * and the list, so threads may log while recording is switched. The syslog connection is opened at
 * the first write that is not recorded.
 */
#include "Desktop/SystemLog.h"

#include <syslog.h>

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& logMutex() {
  static QMutex mutex;
  return mutex;
}

// Read and written only with logMutex() held.
bool recording = false;

QList<SystemLog::Entry>& recordedEntries() {
  static QList<SystemLog::Entry> entries;
  return entries;
}

int priorityOf(SystemLog::Type type) {
  switch (type) {
    case SystemLog::Type::Debug:
      return LOG_DEBUG;
    case SystemLog::Type::Info:
      return LOG_INFO;
    case SystemLog::Type::Default:
      return LOG_NOTICE;
    case SystemLog::Type::Error:
      return LOG_ERR;
    case SystemLog::Type::Fault:
      return LOG_CRIT;
  }
  return LOG_NOTICE;
}

// Filling "%@ of %@" with 3 and 7 gives "3 of 7". The search runs over the format alone, so a "%@"
// inside an argument stays as it is. Surplus arguments are dropped, and placeholders left over
// remain in the text.
QString filled(const QString& format, const QStringList& arguments) {
  static const QString placeholder = QStringLiteral("%@");
  QString text;
  qsizetype from = 0;
  for (const QString& argument : arguments) {
    const qsizetype at = format.indexOf(placeholder, from);
    if (at < 0) break;
    text += QStringView(format).mid(from, at - from);
    text += argument;
    from = at + placeholder.size();
  }
  text += QStringView(format).mid(from);
  return text;
}

// openlog() keeps the pointer it is given, so the name must outlive every
// later syslog() call.
void openOnce() {
  // Fixed at the first use: an application name set later is not picked up.
  static const QByteArray ident = [] {
    QByteArray name = QCoreApplication::instance() ? QCoreApplication::applicationName().toUtf8() : QByteArray();
    return name.isEmpty() ? QByteArrayLiteral("vexor") : name;
  }();
  // The static's initialiser runs once, so later calls do not open the log again.
  static const bool opened = [] {
    openlog(ident.constData(), LOG_PID, LOG_USER);
    return true;
  }();
  Q_UNUSED(opened);
}

}  // namespace

namespace SystemLog {

void write(Type type, const QString& format, const QStringList& arguments) {
  // Filled before the lock is taken, so other threads do not wait for the formatting.
  Entry entry{type, filled(format, arguments), arguments};
  QMutexLocker lock(&logMutex());
  if (recording) {
    recordedEntries().append(std::move(entry));
    return;
  }
  openOnce();
  // The text goes in as an argument, never as the format: a "%" in it must
  // not be read as a conversion.
  syslog(priorityOf(type), "%s", entry.text.toUtf8().constData());
}

void startRecording() {
  QMutexLocker lock(&logMutex());
  recording = true;
  // Starting again while recording throws away what was collected so far.
  recordedEntries().clear();
}

QList<Entry> takeRecorded() {
  QMutexLocker lock(&logMutex());
  recording = false;
  QList<Entry> entries;
  // The swap hands the entries over and leaves the shared list empty, all under the lock, so no
  // entry is lost or returned twice.
  entries.swap(recordedEntries());
  return entries;
}

bool isRecording() {
  QMutexLocker lock(&logMutex());
  return recording;
}

}  // namespace SystemLog
