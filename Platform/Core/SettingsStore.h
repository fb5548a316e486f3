// A settings domain: the app's standard store or an app-group suite, kept as
// an INI file in the user's config directory. Reads are typed the way the app
// relies on (an absent key gives the type's absent value); an empty value
// removes its key. Writes reach the disk on synchronize(), atomically.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class QSettings;

class SettingsStore {
 public:
  // The app's own domain, named by the bundle identifier.
  static SettingsStore& standard();
  // An app-group suite shared with other programs of ours.
  static SettingsStore& suite(const QString& identifier);
  // Forgets every open store, so the next access reads the files anew from
  // the current config directory (tests point it at a fresh folder).
  static void resetAll();

  QString domain() const { return domain_; }
  QString filePath() const;

  // A text; numbers read as their text; anything else (a date, nothing) is empty.
  std::optional<QString> string(const QString& key) const;
  // A number; texts are read in the C locale; absent or unreadable gives 0.
  double doubleValue(const QString& key) const;
  qint64 integer(const QString& key) const;
  bool boolean(const QString& key) const;
  // A moment, only when a date was stored under the key.
  std::optional<QDateTime> date(const QString& key) const;
  // Whatever is stored, or an invalid QVariant.
  QVariant object(const QString& key) const;
  bool contains(const QString& key) const;
  QStringList keys() const;

  // An invalid or null value removes the key. Dates are kept as absolute moments.
  void set(const QString& key, const QVariant& value);
  void setString(const QString& key, const std::optional<QString>& value);
  void setDouble(const QString& key, const std::optional<double>& value);
  void setInteger(const QString& key, qint64 value);
  void setDate(const QString& key, const std::optional<QDateTime>& value);
  void remove(const QString& key);

  // Writes pending changes to disk (atomically: a crash leaves the old or the
  // new file) and picks up changes other processes made. Returns false when
  // the file could not be written.
  bool synchronize();
  // Removes every key of the domain and its file.
  void removeDomain();

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

 private:
  explicit SettingsStore(const QString& domain);
  void write(const QString& key, const QVariant& value);
  QString domain_;
  std::unique_ptr<QSettings> settings_;
};
