// A notification at the moment its trigger fired: the request it came from
// and that moment.
#pragma once

#include <QDateTime>

#include "Desktop/NotificationRequest.h"

struct DeliveredNotification {
  NotificationRequest request;
  QDateTime date;

  QString identifier() const { return request.identifier; }
};
