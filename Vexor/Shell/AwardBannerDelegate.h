// The banner callbacks every screen that grants an award shares: it says on
// the console when its award banner is fully in and when it is gone.
// Granting screens inherit it (or hold one) and pass it to showAwardBanner.
#pragma once

#include "Banners/BannerDelegate.h"

class AwardBannerDelegate : public BannerDelegate {
 public:
  void bannerWillAppear(FloatingBanner* banner) override;
  void bannerDidAppear(FloatingBanner* banner) override;  // "Banner Appeared"
  void bannerWillDisappear(FloatingBanner* banner) override;
  void bannerDidDisappear(FloatingBanner* banner) override;  // "Banner Disappeared"
};
