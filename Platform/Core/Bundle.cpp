/*
 * Finds strings, colours, pictures and sounds by name, the assets themselves coming from Qt's
 * resource tree. The colour table and the translators load on first use and then stay for the rest
 * of the run. A name that is not found gives an empty value, or the key itself for a string, while
 * the required variants end the process through qFatal. A picture goes from name to resource path
 * to parsed SVG to pixmap, and preloadImages() fills the same parse cache that image() draws from.
 */
#include "Core/Bundle.h"

#include <QApplication>
#include <QCache>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>
#include <QThread>
#include <QTranslator>
#include <algorithm>
#include <map>
#include <memory>

namespace {

struct ColorAsset {
  QColor light;
  QColor dark;
};

const std::map<QString, ColorAsset>& colorAssets() {
  // Built once, by the first colour lookup, and constant afterwards, so iterators into it stay
  // valid.
  static const std::map<QString, ColorAsset> assets = [] {
    std::map<QString, ColorAsset> out;
    QFile file(QStringLiteral(":/colors.json"));
    if (!file.open(QIODevice::ReadOnly)) qFatal("Bundle: the colour table :/colors.json is missing");
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
      const QJsonObject entry = it.value().toObject();
      const QColor light = QColor::fromString(entry.value("light").toString());
      // Without a dark value the light one serves both appearances: an entry holding just light
      // "#ffffff" is white in either.
      const QColor dark = QColor::fromString(entry.value("dark").toString(entry.value("light").toString()));
      if (!light.isValid() || !dark.isValid()) qFatal("Bundle: colour asset \"%s\" is malformed", qPrintable(it.key()));
      out.emplace(it.key(), ColorAsset{light, dark});
    }
    return out;
  }();
  return assets;
}

void loadTranslations() {
  static bool loaded = false;
  // Returning before the flag is set lets a call made before the application object exists be
  // followed by a later one that does load.
  if (loaded || !QCoreApplication::instance()) return;
  loaded = true;
  QDirIterator it(QStringLiteral(":/i18n"), {QStringLiteral("*.qm")});
  while (it.hasNext()) {
    // installTranslator() takes no ownership, so the application as parent keeps each translator
    // alive.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(it.next())) QCoreApplication::installTranslator(translator);
    else delete translator;
  }
}

}  // namespace

QString Bundle::identifier() { return QStringLiteral("app.vexor.Vexor"); }

QString Bundle::appGroupIdentifier(const QString& suffix) { return QStringLiteral("group.app.vexor") + suffix; }

QString Bundle::buildVersion() { return QStringLiteral(VEXOR_BUILD_VERSION); }

QString Bundle::displayName() { return QStringLiteral("Vexor"); }

QString Bundle::localized(const QString& key) {
  loadTranslations();
  const QByteArray id = key.toUtf8();
  // qtTrId() hands back the id when no translator knows it; the check below covers a translation
  // that is present but empty.
  const QString text = qtTrId(id.constData());
  return text.isEmpty() ? key : text;
}

bool Bundle::hasLocalized(const QString& key) { return localized(key) != key; }

bool Bundle::isDarkAppearance() {
  if (!qApp) return false;
  // Lightness runs from 0 to 255: a #202020 window gives 32 and counts as dark, #f0f0f0 gives 240
  // and counts as light. Read afresh on each call, so a colour fetched earlier does not follow a
  // palette change.
  return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

std::optional<QColor> Bundle::color(const QString& name) {
  const auto& assets = colorAssets();
  const auto it = assets.find(name);
  if (it == assets.end()) return std::nullopt;
  return isDarkAppearance() ? it->second.dark : it->second.light;
}

QColor Bundle::requiredColor(const QString& name) {
  const auto c = color(name);
  if (!c) qFatal("Bundle: required colour asset \"%s\" is missing", qPrintable(name));
  return *c;
}

QString Bundle::imagePath(const QString& name) {
  if (name.isEmpty()) return {};
  const QString path = QStringLiteral(":/images/") + name + QStringLiteral(".svg");
  return QFile::exists(path) ? path : QString();
}

bool Bundle::hasImage(const QString& name) { return !imagePath(name).isEmpty(); }

QString Bundle::requiredImagePath(const QString& name) {
  const QString path = imagePath(name);
  if (path.isEmpty()) qFatal("Bundle: required image \"%s\" is missing", qPrintable(name));
  return path;
}

namespace {
// Parsed pictures, so that drawing one again (another tile, another size)
// neither reads nor parses its file again. Bounded by the size of the
// files; used on the main thread only, where the widgets draw.
constexpr qsizetype kParsedPictureBytes = 1024 * 1024;

// The cache owns its renderers and evicts the least recently used, so a pointer from it holds only
// until the next insert or clear.
QCache<QString, QSvgRenderer>& parsedPictures() {
  static QCache<QString, QSvgRenderer> cache(kParsedPictureBytes);
  return cache;
}

bool onMainThread() { return qApp && QThread::currentThread() == qApp->thread(); }

// The cached parse of path, parsed now if need be; null when it cannot be
// kept (off the main thread, or bigger than the whole cache).
QSvgRenderer* parsedPicture(const QString& path) {
  if (!onMainThread()) return nullptr;
  QCache<QString, QSvgRenderer>& cache = parsedPictures();
  if (QSvgRenderer* renderer = cache.object(path)) return renderer;
  const qsizetype cost = std::max<qsizetype>(1, QFileInfo(path).size());
  // QCache deletes an object at once when it costs more than the whole cache, so inserting it
  // would leave the returned pointer dangling.
  if (cost > cache.maxCost()) return nullptr;
  auto* renderer = new QSvgRenderer(path);
  cache.insert(path, renderer, cost);
  return renderer;
}
}  // namespace

QPixmap Bundle::image(const QString& name, const QSize& size) {
  const QString path = imagePath(name);
  if (path.isEmpty() || size.isEmpty()) return {};
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  // At ratio 2, a 24x24 request makes 48x48 device pixels; once the ratio is set, the painter
  // still works in 24x24 units, which is why the render rectangle uses the plain size.
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  // A new pixmap's contents are undefined, so it must be cleared before the SVG is painted over
  // it.
  pixmap.fill(Qt::transparent);
  std::unique_ptr<QSvgRenderer> own;
  QSvgRenderer* renderer = parsedPicture(path);
  if (!renderer) {
    // A private parse for this one drawing, freed on return.
    own = std::make_unique<QSvgRenderer>(path);
    renderer = own.get();
  }
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return pixmap;
}

void Bundle::dropParsedImages() {
  if (onMainThread()) parsedPictures().clear();
}

void Bundle::preloadImages(const QStringList& names) {
  for (const QString& name : names)
    if (const QString path = imagePath(name); !path.isEmpty()) parsedPicture(path);
}

QIcon Bundle::icon(const QString& name) {
  const QString path = imagePath(name);
  return path.isEmpty() ? QIcon() : QIcon(path);
}

QUrl Bundle::soundUrl(const QString& name, const QString& extension) {
  const QString path = QStringLiteral(":/sounds/") + name + "." + extension;
  // QFile takes the ":/" form, but a QUrl needs the "qrc:/" scheme for the same resource.
  return QFile::exists(path) ? QUrl(QStringLiteral("qrc") + path) : QUrl();
}
