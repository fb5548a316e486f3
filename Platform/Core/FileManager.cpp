#include "Core/FileManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>

#include "Core/Bundle.h"

namespace {
void report(Error* error, Error::CocoaCode code) {
  if (error) *error = Error::cocoa(code);
}

bool isPermissionError(int error) { return error == EACCES || error == EPERM; }

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, so that a failure to close can be reported.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Opens path when it is a regular file, without ever waiting. What is at path
// is looked at first, so that a device is not even opened (opening some has
// effects of its own). Should something else be swapped in before the open,
// O_NONBLOCK makes the open of a FIFO return at once instead of waiting for
// the other end, O_NOCTTY keeps a terminal from becoming ours, and the check
// on the descriptor itself then refuses it. For a regular file O_NONBLOCK
// changes nothing.
int openRegularFile(const QByteArray& path, int flags, int* error) {
  struct stat before {};
  if (::stat(path.constData(), &before) != 0) {
    *error = errno;
    return -1;
  }
  if (!S_ISREG(before.st_mode)) {
    *error = 0;
    return -1;
  }
  const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = errno;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = 0;
    ::close(fd);
    return -1;
  }
  return fd;
}

bool writeAll(int fd, const QByteArray& data) {
  qint64 done = 0;
  while (done < data.size()) {
    const ssize_t wrote = ::pwrite(fd, data.constData() + done, size_t(data.size() - done), off_t(done));
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += wrote;
  }
  return true;
}

// Overwrites an existing regular file where no file can be made beside it.
// Not atomic, so it at least makes sure the space is there before the first
// byte changes: a full disk or a file-size limit then fails with the old
// content intact.
bool writeInPlace(const QByteArray& path, const QByteArray& data, Error* error) {
  int openError = 0;
  FileDescriptor fd(openRegularFile(path, O_WRONLY, &openError));
  if (fd.get() < 0) {
    report(error, isPermissionError(openError) ? Error::FileWriteNoPermission : Error::FileWriteUnknown);
    return false;
  }
  if (!data.isEmpty()) {
    const int reserved = ::posix_fallocate(fd.get(), 0, off_t(data.size()));
    if (reserved == ENOSPC || reserved == EDQUOT || reserved == EFBIG) {
      report(error, Error::FileWriteUnknown);
      return false;
    }
  }
  if (!writeAll(fd.get(), data) || ::ftruncate(fd.get(), off_t(data.size())) != 0 || ::fdatasync(fd.get()) != 0 ||
      !fd.close()) {
    report(error, Error::FileWriteUnknown);
    return false;
  }
  return true;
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
  int openError = 0;
  FileDescriptor fd(openRegularFile(QFile::encodeName(path), O_RDONLY, &openError));
  if (fd.get() < 0) {
    report(error, openError == ENOENT || openError == ENOTDIR ? Error::FileReadNoSuchFile
                  : isPermissionError(openError)              ? Error::FileReadNoPermission
                                                              : Error::FileReadUnknown);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    report(error, Error::FileReadUnknown);
    return std::nullopt;
  }
  // Never more than the caller can use. A buffer one byte larger than the
  // file sees the end of it without growing; should the file have grown since
  // (or report no size, as some do), the buffer grows up to maxBytes.
  maxBytes = qMax<qint64>(maxBytes, 0);
  QByteArray data(qsizetype(qMin<qint64>(maxBytes, qint64(st.st_size) + 1)), Qt::Uninitialized);
  qint64 total = 0;
  for (;;) {
    if (total == data.size()) {
      if (total >= maxBytes) break;
      data.resize(qsizetype(qMin<qint64>(maxBytes, qMax<qint64>(2 * total, 4096))));
    }
    const ssize_t got = ::read(fd.get(), data.data() + total, size_t(data.size() - total));
    if (got < 0) {
      if (errno == EINTR) continue;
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
  // The checks QSaveFile leaves out or reports as a plain write error.
  const QFileInfo info(path);
  const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
  const QByteArray nativeTarget = QFile::encodeName(target);
  struct stat st {};
  const bool exists = ::stat(nativeTarget.constData(), &st) == 0;
  if (!exists && errno != ENOENT) {
    report(error, isPermissionError(errno) ? Error::FileWriteNoPermission : Error::FileWriteUnknown);
    return false;
  }
  // Renaming over a FIFO, a socket or a device would replace it, writing into
  // one would wait or go nowhere.
  if (exists && !S_ISREG(st.st_mode)) {
    report(error, Error::FileWriteUnknown);
    return false;
  }
  if (exists && ::access(nativeTarget.constData(), W_OK) != 0) {
    report(error, isPermissionError(errno) ? Error::FileWriteNoPermission : Error::FileWriteUnknown);
    return false;
  }
  const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
  if (::access(folder.constData(), W_OK | X_OK) != 0 && isPermissionError(errno)) {
    if (!exists) {
      report(error, Error::FileWriteNoPermission);
      return false;
    }
    return writeInPlace(nativeTarget, data, error);
  }

  QSaveFile file(target);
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
