// The app's answers to the notification centre: how to show a notification
// that arrives while the app is in front, and what to do when the user
// responds to one. Both are called on the main thread; each completion may
// be called later, from any thread, and counts only once.
#pragma once

#include <functional>

#include "Desktop/DeliveredNotification.h"
#include "Desktop/NotificationResponse.h"
#include "Desktop/NotificationSettings.h"

class UserNotificationCenter;

class UserNotificationCenterDelegate {
 public:
  virtual ~UserNotificationCenterDelegate() = default;

  // Without an answer (empty options) the notification is not shown.
  virtual void willPresent(UserNotificationCenter& center, const DeliveredNotification& notification,
                           std::function<void(PresentationOptions)> completion) {
    (void)center;
    (void)notification;
    completion({});
  }

  virtual void didReceiveResponse(UserNotificationCenter& center, const NotificationResponse& response,
                                  std::function<void()> completion) {
    (void)center;
    (void)response;
    completion();
  }
};
