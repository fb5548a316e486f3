// Gives a floating banner its background colour. The banner asks only for its
// own style (0..4); an invalid colour keeps the banner's stock colour.
#pragma once

#include <QColor>

class BannerColorProvider {
 public:
  virtual ~BannerColorProvider() = default;
  virtual QColor colorFor(int style) const = 0;
};
