// Fonts by family name, as a phone gives them: a font the system does not
// have is no font at all (rather than Qt's nearest match), so the caller can
// leave its widget on the default font.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class FontLibrary {
 public:
  // The family at pixelSize, or nothing when no font of that family is
  // installed.
  static std::optional<QFont> font(const QString& family, int pixelSize);
  static bool hasFamily(const QString& family);

  // Families to treat as missing although installed (tests of the fallback).
  static void setHiddenFamilies(const QStringList& families);
};
