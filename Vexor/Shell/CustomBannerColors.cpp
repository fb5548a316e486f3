/*
 * Maps style 3 to the "Banner" asset; others get an invalid QColor.
 */
#include "CustomBannerColors.h"

#include "Core/Bundle.h"

QColor CustomBannerColors::colorFor(int style) const {
  if (style == kAwardStyle) return Bundle::requiredColor(QStringLiteral("Banner"));
  return {};
}
