// The app's bundle: its identifier and version, localised strings by key,
// colour assets (each with a light and a dark variant that follow the desktop
// palette), images and sounds by name.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class Bundle {
 public:
  static QString identifier();            // "app.vexor.Vexor"
  static QString appGroupIdentifier(const QString& suffix);  // "group.app.vexor" + suffix
  static QString buildVersion();          // the project's version
  static QString displayName();           // "Vexor"

  // The English text of a string-table key; the key itself when none exists.
  static QString localized(const QString& key);
  static bool hasLocalized(const QString& key);

  // A named colour in the current appearance; empty when the asset is missing.
  static std::optional<QColor> color(const QString& name);
  // The same, for colours the app cannot run without: a missing one stops the process.
  static QColor requiredColor(const QString& name);
  static bool isDarkAppearance();

  static bool hasImage(const QString& name);
  static QString imagePath(const QString& name);  // resource path, empty when missing
  // The picture rendered at size (device pixels follow the screen's ratio).
  static QPixmap image(const QString& name, const QSize& size);
  // Reads and parses these pictures now, so drawing them later is quicker.
  static void preloadImages(const QStringList& names);
  // Forgets the parsed pictures kept for drawing.
  static void dropParsedImages();
  static QIcon icon(const QString& name);
  // For pictures the app cannot run without: a missing one stops the process.
  static QString requiredImagePath(const QString& name);

  static QUrl soundUrl(const QString& name, const QString& extension = QStringLiteral("mp3"));
};
