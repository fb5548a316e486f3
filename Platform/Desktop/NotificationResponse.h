// The user's answer to a delivered notification: which notification, and
// the action chosen (a click on the notification itself is the default action).
#pragma once

#include <QString>

#include "Desktop/DeliveredNotification.h"

struct NotificationResponse {
  static inline const QString defaultActionIdentifier = QStringLiteral("default");

  DeliveredNotification notification;
  QString actionIdentifier = defaultActionIdentifier;
};
