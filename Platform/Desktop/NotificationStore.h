// The notification centre's file in the app's data folder: the user's
// permission answer and the pending requests. Written whole and atomically;
// read back leniently: entries that make no sense are left out, and a file
// that cannot be read as a whole is set aside beside it (never deleted), so
// the centre starts empty rather than failing.
#pragma once

#include <QList>
#include <QString>

#include "Desktop/NotificationRequest.h"
#include "Desktop/NotificationSettings.h"

class NotificationStore {
 public:
  struct Contents {
    NotificationSettings settings;
    QList<NotificationRequest> requests;
  };

  // path empty: nothing is kept (there is no data folder).
  explicit NotificationStore(QString path) : path_(std::move(path)) {}

  // The file in the app's data folder, made when missing; empty without one.
  static QString defaultPath();

  QString path() const { return path_; }
  // Where the last load put a damaged file; empty when it set none aside.
  QString setAsidePath() const { return setAside_; }

  Contents load();
  // False when the file could not be written; the old one is then untouched.
  bool save(const Contents& contents);

 private:
  void setAside(const QString& why);

  QString path_;
  QString setAside_;
};
