// What the user was doing when the app answered a request: a reverse-DNS
// activity type and the values the app needs to take it up again. A response
// to an intent may carry one, so the assistant can hand the user over to the
// app.
#pragma once

#include <QString>
#include <QVariantMap>

struct UserActivity {
  QString activityType;
  QVariantMap userInfo;
  friend bool operator==(const UserActivity&, const UserActivity&) = default;
};
