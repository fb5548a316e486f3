// What the user allowed the app: whether it may notify at all, and with
// which of alerts, sounds and icon badges. The same flags say how a
// notification that arrives while the app is in front is to be shown.
#pragma once

#include <QFlags>

// The raw values are the ones the app's code was written against.
enum class AuthorizationStatus { NotDetermined = 0, Denied = 1, Authorized = 2 };

enum class NotificationOption { Badge = 1, Sound = 2, Alert = 4 };
Q_DECLARE_FLAGS(NotificationOptions, NotificationOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(NotificationOptions)

// Asked for in a permission request, and granted by it.
using AuthorizationOptions = NotificationOptions;
// The foreground answer: which ways to show a notification now.
using PresentationOptions = NotificationOptions;

inline constexpr NotificationOptions allNotificationOptions() {
  return NotificationOptions(NotificationOption::Badge) | NotificationOption::Sound | NotificationOption::Alert;
}

struct NotificationSettings {
  AuthorizationStatus authorizationStatus = AuthorizationStatus::NotDetermined;
  // What an authorized user allowed; empty otherwise.
  AuthorizationOptions authorizedOptions;
};
