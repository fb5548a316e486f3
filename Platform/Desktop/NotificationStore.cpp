/*
 * Loads and saves the notification settings and requests as one JSON file. Loading checks the
 * read, the size, the JSON and then each request, and returns what passed, with defaults for the
 * rest. A file that is unusable as a whole is renamed aside, and one with some bad requests is
 * copied, so that what was left out can outlast the next save; setAside_ holds the new path when
 * that worked. Saving goes through a temporary file, so a failed write leaves the old contents in
 * place.
 */
#include "Desktop/NotificationStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "Core/Clock.h"
#include "Core/FileManager.h"
#include "Desktop/SystemLog.h"

namespace {
// Far beyond what any number of requests needs; a larger file is not ours.
constexpr qint64 kMaxBytes = 4 * 1024 * 1024;
constexpr int kFormat = 1;

QString statusName(AuthorizationStatus status) {
  switch (status) {
    case AuthorizationStatus::Authorized:
      return QStringLiteral("authorized");
    case AuthorizationStatus::Denied:
      return QStringLiteral("denied");
    case AuthorizationStatus::NotDetermined:
      break;
  }
  // Reached for NotDetermined and for a value outside the enumeration. Without a default case, a
  // compiler can warn when a new status is not handled above.
  return QStringLiteral("notDetermined");
}

NotificationSettings readSettings(const QJsonObject& object) {
  // The defaults stand for a missing or unknown status, so such a value reads as NotDetermined
  // with no options.
  NotificationSettings settings;
  const QString status = object.value(QStringLiteral("status")).toString();
  if (status == QLatin1String("authorized")) {
    settings.authorizationStatus = AuthorizationStatus::Authorized;
    const int options = object.value(QStringLiteral("options")).toInt(0);
    // The mask drops bits that name no option: a stored 15 becomes 7, and 8 becomes 0.
    settings.authorizedOptions = NotificationOptions::fromInt(options) & allNotificationOptions();
  } else if (status == QLatin1String("denied")) {
    settings.authorizationStatus = AuthorizationStatus::Denied;
  }
  return settings;
}

// Beside the file, named for the moment, so an earlier damaged file stays too.
QString asidePath(const QString& path) {
  // The stamp is in UTC and whole seconds, so two calls within one second give the same name; the
  // callers therefore remove a file of that name first.
  return path + QStringLiteral(".damaged-") +
         Clock::instance().now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// JSON numbers count as doubles here, and toInt() gives 0 for one that is fractional or out of
// range. So 7.5 is compared with 0 and fails, while 7 and 0 both pass.
bool isInteger(const QJsonValue& value) { return value.isDouble() && value.toDouble() == double(value.toInt()); }

std::optional<NotificationRequest> readRequest(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject object = value.toObject();
  NotificationRequest request;
  request.identifier = object.value(QStringLiteral("identifier")).toString();
  // An identifier that is missing or not text reads as empty too, and without one the request is
  // rejected.
  if (request.identifier.isEmpty()) return std::nullopt;
  const QJsonValue hour = object.value(QStringLiteral("hour"));
  const QJsonValue minute = object.value(QStringLiteral("minute"));
  if (!isInteger(hour) || !isInteger(minute)) return std::nullopt;
  request.trigger = DailyTrigger(hour.toInt(), minute.toInt());
  if (!request.trigger.isValid()) return std::nullopt;
  request.content.title = object.value(QStringLiteral("title")).toString();
  request.content.body = object.value(QStringLiteral("body")).toString();
  if (object.value(QStringLiteral("sound")).toString() == QLatin1String("default"))
    request.content.sound = NotificationContent::Sound::Default;
  const QJsonValue badge = object.value(QStringLiteral("badge"));
  // A badge that is no integer counts as none; unlike a bad hour or minute, it does not cost the
  // whole request.
  if (isInteger(badge)) request.content.badge = badge.toInt();
  return request;
}

QJsonObject writeRequest(const NotificationRequest& request) {
  QJsonObject object{{QStringLiteral("identifier"), request.identifier},
                     {QStringLiteral("title"), request.content.title},
                     {QStringLiteral("body"), request.content.body},
                     {QStringLiteral("hour"), request.trigger.hour()},
                     {QStringLiteral("minute"), request.trigger.minute()}};
  if (request.content.sound == NotificationContent::Sound::Default)
    object.insert(QStringLiteral("sound"), QStringLiteral("default"));
  // Tests whether a badge is set, not its value, so a badge of 0 is written and stays distinct
  // from none.
  if (request.content.badge) object.insert(QStringLiteral("badge"), *request.content.badge);
  return object;
}
}  // namespace

QString NotificationStore::defaultPath() {
  Error error;
  const QString folder = FileManager::applicationSupportDirectory(true, &error);
  // With an empty path in path_, load() returns defaults and save() returns false, so neither
  // touches the disk.
  if (folder.isEmpty()) return {};
  return folder + QStringLiteral("/notifications.json");
}

NotificationStore::Contents NotificationStore::load() {
  // Cleared first, so the path always belongs to the latest load.
  setAside_.clear();
  Contents contents;
  if (path_.isEmpty()) return contents;
  Error error;
  const std::optional<QByteArray> data = FileManager::contentsOfFile(path_, kMaxBytes + 1, &error);
  if (!data) {
    // Nothing stored yet is the usual case; anything else is worth a line.
    if (!error.is(Error::cocoaDomain(), Error::FileReadNoSuchFile))
      SystemLog::write(SystemLog::Type::Error, QStringLiteral("Notification store %@ could not be read: %@"),
                       {path_, error.description()});
    return contents;
  }
  // The read asked for one byte more than the limit, so a file of exactly 4 MiB passes and a
  // larger one shows here.
  if (data->size() > kMaxBytes) {
    setAside(QStringLiteral("too large"));
    return contents;
  }
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(*data, &parseError);
  if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
    setAside(QStringLiteral("not readable"));
    return contents;
  }
  const QJsonObject root = document.object();
  contents.settings = readSettings(root.value(QStringLiteral("authorization")).toObject());
  const QJsonArray requests = root.value(QStringLiteral("requests")).toArray();
  // A file without the key simply has no requests; a key that holds something other than a list
  // counts as left out, so a copy is kept.
  bool skipped = !root.value(QStringLiteral("requests")).isArray() && root.contains(QStringLiteral("requests"));
  for (const QJsonValue& value : requests) {
    const std::optional<NotificationRequest> request = readRequest(value);
    if (!request) {
      skipped = true;
      continue;
    }
    // The file holds each identifier once; should it not, the last one wins,
    // as it would have when the requests were added.
    contents.requests.removeIf([&](const NotificationRequest& r) { return r.identifier == request->identifier; });
    // Removing before appending also moves the survivor to the end: A, B and a second A load as B
    // and then the second A.
    contents.requests.append(*request);
  }
  // What was left out would be gone at the next save: keep the file as it was.
  if (skipped) {
    const QString copy = asidePath(path_);
    // QFile::copy does not overwrite, so an existing file of that name would make it fail. The
    // original stays in place, as its valid requests are still in use.
    QFile::remove(copy);
    if (QFile::copy(path_, copy)) setAside_ = copy;
    SystemLog::write(SystemLog::Type::Error,
                     QStringLiteral("Notification store %@ held requests that make no sense; kept a copy as %@"),
                     {path_, copy});
  }
  return contents;
}

void NotificationStore::setAside(const QString& why) {
  const QString aside = asidePath(path_);
  QFile::remove(aside);
  // Renaming fails on an existing target, hence the removal above. Once it succeeds, path_ is
  // free, and a load before the next save finds no file and returns defaults.
  if (QFile::rename(path_, aside)) setAside_ = aside;
  SystemLog::write(SystemLog::Type::Error, QStringLiteral("Notification store %@ is %@; set aside as %@"),
                   {path_, why, aside});
}

bool NotificationStore::save(const Contents& contents) {
  if (path_.isEmpty()) return false;
  QJsonObject authorization{{QStringLiteral("status"), statusName(contents.settings.authorizationStatus)}};
  // Options are written only for an authorized user, matching readSettings, which looks at them
  // for that status alone.
  if (contents.settings.authorizationStatus == AuthorizationStatus::Authorized)
    authorization.insert(QStringLiteral("options"), contents.settings.authorizedOptions.toInt());
  QJsonArray requests;
  for (const NotificationRequest& request : contents.requests) requests.append(writeRequest(request));
  const QJsonObject root{{QStringLiteral("format"), kFormat},
                         {QStringLiteral("authorization"), authorization},
                         {QStringLiteral("requests"), requests}};
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
  // QSaveFile remembers a failed write, so commit() returns false for it and the result of write()
  // needs no check of its own. Only the commit puts the new file in place of the old one.
  return file.commit();
}
