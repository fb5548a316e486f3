// The system log: entries for the people who look after the machine, never
// for the user. Each entry goes to syslog(3), which the systemd journal
// collects, under the app's name. Tests record the entries instead, so they
// can read what was logged without writing to the machine's log.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace SystemLog {

// The kinds of entry, in rising importance. Default is what an entry that
// names no kind gets.
enum class Type { Debug, Info, Default, Error, Fault };

struct Entry {
  Type type = Type::Default;
  // The text as written to the log, its placeholders filled.
  QString text;
  // The values handed to the call, whether or not the text has a place for them.
  QStringList arguments;
  friend bool operator==(const Entry&, const Entry&) = default;
};

// Writes one entry. Each "%@" in format takes the next argument, in order;
// arguments beyond the placeholders are kept with the entry but not written,
// and a placeholder without an argument stays as it is.
void write(Type type, const QString& format, const QStringList& arguments = {});

// From startRecording() on, entries are kept in memory instead of written,
// until takeRecorded() hands them over and ends the recording.
void startRecording();
QList<Entry> takeRecorded();
bool isRecording();

}  // namespace SystemLog
