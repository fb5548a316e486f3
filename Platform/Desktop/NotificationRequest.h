// A notification waiting for its trigger: the identifier that names it (a
// later request with the same identifier replaces it), a copy of its content
// and the daily trigger.
#pragma once

#include <QString>

#include "Desktop/DailyTrigger.h"
#include "Desktop/NotificationContent.h"

struct NotificationRequest {
  QString identifier;
  NotificationContent content;
  DailyTrigger trigger;

  friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};
