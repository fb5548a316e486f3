/*
 * Gives typed access to one QSettings INI file per domain, with every opened store kept in a
 * process-wide map so that repeated lookups share one object. Reads start from the stored QVariant
 * and accept several types, because a number written to an INI file comes back as text after a
 * reload. Setters end in write() or remove(), which touch QSettings only when something would
 * change. resetAll() destroys the stores, so references obtained earlier must not be used after
 * it.
 */
#include "Core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <map>

#include "Core/Bundle.h"

namespace {
std::map<QString, std::unique_ptr<SettingsStore>>& stores() {
  static std::map<QString, std::unique_ptr<SettingsStore>> open;
  return open;
}

QString storePath(const QString& domain) {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Vexor";
  return dir + "/" + domain + ".conf";
}

bool isNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort:
      return true;
    default:
      return false;
  }
}
}  // namespace

SettingsStore& SettingsStore::standard() { return suite(Bundle::identifier()); }

SettingsStore& SettingsStore::suite(const QString& identifier) {
  auto& open = stores();
  auto it = open.find(identifier);
  // The map holds pointers, so a returned reference stays good while other domains are added. The
  // constructor is private, which std::make_unique could not reach.
  if (it == open.end())
    it = open.emplace(identifier, std::unique_ptr<SettingsStore>(new SettingsStore(identifier))).first;
  return *it->second;
}

void SettingsStore::resetAll() {
  for (auto& [domain, store] : stores()) store->settings_->sync();
  stores().clear();
}

SettingsStore::SettingsStore(const QString& domain)
    : domain_(domain), settings_(std::make_unique<QSettings>(storePath(domain), QSettings::IniFormat)) {
  QDir().mkpath(QFileInfo(storePath(domain)).absolutePath());
}

// Defined here, where QSettings is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
SettingsStore::~SettingsStore() = default;

QString SettingsStore::filePath() const { return settings_->fileName(); }

QVariant SettingsStore::object(const QString& key) const { return settings_->value(key); }

bool SettingsStore::contains(const QString& key) const { return settings_->contains(key); }

QStringList SettingsStore::keys() const { return settings_->allKeys(); }

std::optional<QString> SettingsStore::string(const QString& key) const {
  const QVariant v = settings_->value(key);
  if (v.typeId() == QMetaType::QString) return v.toString();
  if (isNumber(v)) return v.toString();
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
  return std::nullopt;
}

double SettingsStore::doubleValue(const QString& key) const {
  const QVariant v = settings_->value(key);
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1.0 : 0.0;
  if (v.typeId() != QMetaType::QString && !isNumber(v)) return 0.0;
  bool ok = false;
  const double d = v.toDouble(&ok);  // texts in the C locale, as they were written
  return ok ? d : 0.0;
}

qint64 SettingsStore::integer(const QString& key) const {
  const QVariant v = settings_->value(key);
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
  if (v.typeId() != QMetaType::QString && !isNumber(v)) return 0;
  bool ok = false;
  // Handled apart since QVariant rounds a double on its way to an integer, so 72.5 would become 73
  // instead of 72. The limits sit just inside the qint64 range of about 9.22e18, beyond which the
  // cast is undefined; NaN fails both comparisons and gives 0.
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
    const double d = v.toDouble();  // truncated, as the text "72.5" is read below
    return d > -9.2e18 && d < 9.2e18 ? qint64(d) : 0;
  }
  const qint64 i = v.toLongLong(&ok);
  if (ok) return i;
  const double d = v.toDouble(&ok);  // "72.5" reads as 72, like a number truncated
  if (ok && d > -9.2e18 && d < 9.2e18) return qint64(d);
  return 0;
}

bool SettingsStore::boolean(const QString& key) const {
  const QVariant v = settings_->value(key);
  if (v.typeId() == QMetaType::QString) {
    // Text such as " Yes " counts as true. Other text goes through integer(), so "2" is true while
    // "0.5" truncates to 0 and is false.
    const QString s = v.toString().trimmed().toLower();
    return s == "true" || s == "yes" || integer(key) != 0;
  }
  return integer(key) != 0;
}

std::optional<QDateTime> SettingsStore::date(const QString& key) const {
  const QVariant v = settings_->value(key);
  if (v.typeId() != QMetaType::QDateTime) return std::nullopt;
  const QDateTime moment = v.toDateTime();
  if (!moment.isValid()) return std::nullopt;
  return moment.toLocalTime();
}

void SettingsStore::set(const QString& key, const QVariant& value) {
  if (!value.isValid() || value.isNull()) {
    remove(key);
    return;
  }
  if (value.typeId() == QMetaType::QDateTime) {
    write(key, value.toDateTime().toUTC());
    return;
  }
  write(key, value);
}

void SettingsStore::write(const QString& key, const QVariant& value) {
  // Storing what the key already holds (same type, same value) changes
  // nothing, and so leaves the next synchronize() nothing to write.
  const QVariant held = settings_->value(key);
  // The types are compared as well because QVariant equality converts between numeric types: an
  // integer 5 and a double 5.0 would otherwise pass as the same value.
  if (held.isValid() && held.typeId() == value.typeId() && held == value) return;
  settings_->setValue(key, value);
}

void SettingsStore::setString(const QString& key, const std::optional<QString>& value) {
  if (value)
    write(key, *value);
  else
    remove(key);
}

void SettingsStore::setDouble(const QString& key, const std::optional<double>& value) {
  if (value)
    write(key, *value);
  else
    remove(key);
}

void SettingsStore::setInteger(const QString& key, qint64 value) { write(key, value); }

void SettingsStore::setDate(const QString& key, const std::optional<QDateTime>& value) {
  if (value && value->isValid())
    write(key, value->toUTC());
  else
    remove(key);
}

void SettingsStore::remove(const QString& key) {
  // The test keeps the removal of an absent key from counting as a change. A name that only
  // prefixes other keys, like a in a/b, holds no value itself and is left alone.
  if (settings_->contains(key)) settings_->remove(key);
}

bool SettingsStore::synchronize() {
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}

void SettingsStore::removeDomain() {
  settings_->clear();
  // The clearing is synced before the file goes, so no pending change is left that could write it
  // again later.
  settings_->sync();
  QFile::remove(settings_->fileName());
}
