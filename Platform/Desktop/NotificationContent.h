// What a notification shows and how it announces itself: a title, a body,
// the desktop's default sound or none, and the number for the app's icon
// badge (none leaves the badge as it is).
#pragma once

#include <QString>
#include <optional>

struct NotificationContent {
  enum class Sound { None, Default };

  QString title;
  QString body;
  Sound sound = Sound::None;
  std::optional<int> badge;

  friend bool operator==(const NotificationContent&, const NotificationContent&) = default;
};
