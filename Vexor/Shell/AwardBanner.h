// The one way every granting screen announces an award: a floating banner at
// the bottom with the award's picture, a title and the award's description,
// in the app's banner colour, queued behind any banner already showing.
#pragma once

#include <QString>

class BannerDelegate;
class FloatingBanner;
class Screen;

enum class AwardTapAction {
  // Presents a new home tab bar at tab 2 over the granting screen, which stays beneath.
  OpenHomeScreen,
  // Only sends the banner away.
  Dismiss,
};

// Shows the award banner for grantingScreen and returns it (it deletes itself
// once gone). The image must exist, as must the colour assets "Banner" and
// "Shadow"; a missing one stops the process. When the granting screen is a
// tab of the home tab bar, the banner is shown over the whole tab bar.
FloatingBanner* showAwardBanner(Screen* grantingScreen, BannerDelegate* delegate, const QString& imageName,
                                const QString& title, const QString& subtitle, AwardTapAction action);
