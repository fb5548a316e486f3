// The app's banner colours: the banner style every award banner uses (3, the
// stock green) comes in the colour asset "Banner", following light and dark.
#pragma once

#include "Banners/BannerColorProvider.h"

class CustomBannerColors : public BannerColorProvider {
 public:
  static constexpr int kAwardStyle = 3;

  // "Banner" for the award style; no colour of its own for the others, so
  // those keep the banner's stock colours. A missing "Banner" stops the process.
  QColor colorFor(int style) const override;
};
