/*
 * Builds an award banner, wires its tap to one of two actions and hands it to the default banner
 * queue. The picture and colours come from the app bundle, and the caller's delegate hears the
 * banner's callbacks.
 */
#include "AwardBanner.h"

#include <QLabel>
#include <QPointer>

#include "Banners/BannerQueue.h"
#include "Core/Bundle.h"
#include "CustomBannerColors.h"
#include "Banners/FloatingBanner.h"
#include "OpenHomeScreen.h"
#include "Screens/Screen.h"
#include "Screens/TabBarScreen.h"

namespace {
constexpr int kHomeTab = 2;
}  // namespace

FloatingBanner* showAwardBanner(Screen* grantingScreen, BannerDelegate* delegate, const QString& imageName,
                                const QString& title, const QString& subtitle, AwardTapAction action) {
  // Checked before any widget is made, so a missing picture stops here with nothing half built.
  Bundle::requiredImagePath(imageName);
  auto* image = new QLabel;
  image->setObjectName(QStringLiteral("bannerImage"));
  image->setPixmap(Bundle::image(imageName, FloatingBanner::kSideViewSize));

  auto* banner = new FloatingBanner(title, subtitle, image, nullptr, BannerStyle(CustomBannerColors::kAwardStyle),
                                    std::make_shared<CustomBannerColors>(), BannerIconPosition::Center);
  banner->setDelegate(delegate);
  banner->setHaptic(BannerHaptic::Heavy);
  if (action == AwardTapAction::OpenHomeScreen) {
    // The banner can outlive the screen that granted the award; the guarded pointer turns a late
    // tap into a no-op.
    QPointer<Screen> screen(grantingScreen);
    banner->setOnTap([screen]() {
      if (screen) openHomeScreen(kHomeTab, screen);
    });
  } else {
    QPointer<FloatingBanner> tapped(banner);
    banner->setOnTap([tapped]() {
      if (tapped) tapped->dismiss();
    });
  }

  BannerShowOptions options;
  options.queuePosition = BannerQueuePosition::Back;
  options.bannerPosition = BannerPosition::Bottom;
  options.queue = &BannerQueue::defaultQueue();
  options.host = nullptr;
  options.edgeInsets = QMargins(8, 8, 8, 8);
  options.cornerRadius = 8;
  options.shadowColor = Bundle::requiredColor(QStringLiteral("Shadow"));
  options.shadowOpacity = 1.0;
  options.shadowBlurRadius = 16;
  options.shadowCornerRadius = 0;
  options.shadowOffset = QPointF(0, 0);
  options.shadowEdgeInsets = QMargins(8, 8, 8, 8);
  banner->showBanner(options);

  if (grantingScreen) {
    // Reparenting makes the tab bar the banner's owner, so it is destroyed with it. Without a
    // granting screen or a tab bar, the banner stays where showBanner() put it.
    if (TabBarScreen* tabs = grantingScreen->tabBarScreen()) banner->setParent(tabs);
  }
  return banner;
}
