/*
 * Hands out a font only when its family is installed and not on a process-wide hidden list, both
 * compared without regard to case.
 */
#include "Desktop/FontLibrary.h"

#include <QFontDatabase>

namespace {
QStringList& hidden() {
  static QStringList families;
  return families;
}
}  // namespace

bool FontLibrary::hasFamily(const QString& family) {
  if (hidden().contains(family, Qt::CaseInsensitive)) return false;
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

std::optional<QFont> FontLibrary::font(const QString& family, int pixelSize) {
  if (!hasFamily(family)) return std::nullopt;
  QFont font(family);
  font.setPixelSize(pixelSize);
  return font;
}

// Replaces the whole list, so an empty one hides nothing.
void FontLibrary::setHiddenFamilies(const QStringList& families) { hidden() = families; }
