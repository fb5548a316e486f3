#include "Core/FileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "Core/Bundle.h"

namespace {
void report(Error* error, Error::CocoaCode code) {
  if (error) *error = Error::cocoa(code);
}
}  // namespace

QString FileManager::applicationSupportDirectory(bool create, Error* error) {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) {
    report(error, Error::FileNoSuchFile);
    return {};
  }
  const QString dir = base + QLatin1Char('/') + Bundle::identifier();
  // mkpath also fails when something that is not a folder sits on the path.
  if (create && !QDir().mkpath(dir)) {
    report(error, Error::FileWriteUnknown);
    return {};
  }
  return dir;
}

std::optional<QByteArray> FileManager::contentsOfFile(const QString& path, qint64 maxBytes, Error* error) {
  const QFileInfo info(path);
  if (!info.exists()) {
    report(error, Error::FileReadNoSuchFile);
    return std::nullopt;
  }
  QFile file(path);
  if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
    report(error, file.error() == QFileDevice::PermissionsError ? Error::FileReadNoPermission : Error::FileReadUnknown);
    return std::nullopt;
  }
  // Never more than the caller can use: a larger file (or a device that
  // never ends) must not be pulled into memory whole. A regular file is read
  // into a buffer of its own size.
  const qint64 wanted = file.isSequential() ? maxBytes : qMin(maxBytes, file.size());
  QByteArray data(qsizetype(qMax<qint64>(wanted, 0)), Qt::Uninitialized);
  qint64 total = 0;
  while (total < data.size()) {
    const qint64 got = file.read(data.data() + total, data.size() - total);
    if (got < 0) {
      report(error, Error::FileReadUnknown);
      return std::nullopt;
    }
    if (got == 0) break;
    total += got;
  }
  data.truncate(qsizetype(total));
  return data;
}

bool FileManager::writeFileAtomically(const QString& path, const QByteArray& data, Error* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    report(error,
           file.error() == QFileDevice::PermissionsError ? Error::FileWriteNoPermission : Error::FileWriteUnknown);
    return false;
  }
  if (file.write(data) != data.size()) {
    file.cancelWriting();
    report(error, Error::FileWriteUnknown);
    return false;
  }
  // commit() flushes what is still buffered; a short write there fails it too
  // and the temporary file is removed, the old file untouched.
  if (!file.commit()) {
    report(error, Error::FileWriteUnknown);
    return false;
  }
  return true;
}
