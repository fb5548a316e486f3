// The user's data folders and whole-file reads and writes. Failures come back
// as the platform's file errors (domain NSCocoaErrorDomain), the way the app's
// code expects to tell a missing file from other trouble.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "Core/Error.h"

class FileManager {
 public:
  // This app's folder for the data files it keeps for the user:
  // <generic data location>/<bundle identifier>. With create, a missing folder
  // is made. Empty, with error set, when there is no such folder.
  static QString applicationSupportDirectory(bool create, Error* error);

  // The whole file, or its first maxBytes bytes when it is longer (so a
  // caller with a size limit can tell an oversized file without holding all of
  // it). A file that is not there gives FileReadNoSuchFile, one the user may
  // not read FileReadNoPermission. Only regular files are read: a FIFO, a
  // device or a socket at path fails at once with FileReadUnknown instead of
  // waiting for a writer or reading without end.
  static std::optional<QByteArray> contentsOfFile(const QString& path, qint64 maxBytes, Error* error);

  // Replaces the file with data in one step: the bytes go to a temporary file
  // beside it that is renamed over the old one only once complete, so a crash,
  // a kill or a full disk leaves the old file or the new one, never a mix.
  // In a folder the user may not write in, an existing file they may write is
  // overwritten in place instead, its space reserved first so that a full disk
  // still leaves it untouched. A file or folder that may not be written gives
  // FileWriteNoPermission; anything at path that is not a regular file is left
  // alone and gives FileWriteUnknown.
  static bool writeFileAtomically(const QString& path, const QByteArray& data, Error* error);
};
