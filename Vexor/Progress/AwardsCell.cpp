/*
 * Draws an award picture at the tile's size and keeps it in step with layout. A new name or a
 * resized image view renders at once when the tile is visible; otherwise pending_ is set and
 * showEvent does the work. Rendering goes through the shared pixmap cache and then reports a
 * changed shadow shape, which shadowShape redraws from the same pixmap.
 */
#include "AwardsCell.h"

#include <QEvent>
#include <QPainter>
#include <QPixmapCache>

#include "Core/Bundle.h"
#include "ui_AwardsCell.h"

namespace {
// The tiles of a grid share a size, so each picture is drawn from its SVG once.
QPixmap picture(const QString& name, const QSize& size) {
  if (name.isEmpty() || size.isEmpty()) return {};
  const QString key = QStringLiteral("award-tile|%1|%2x%3").arg(name).arg(size.width()).arg(size.height());
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  pixmap = Bundle::image(name, size);
  // A failed load is not cached, so the next request for that name tries again.
  if (!pixmap.isNull()) QPixmapCache::insert(key, pixmap);
  return pixmap;
}

QSize squareIn(const QSize& size) {
  const int side = std::min(size.width(), size.height());
  return QSize(side, side);
}
}  // namespace

AwardsCell::AwardsCell(QWidget* parent) : CollectionViewCell(parent), ui(std::make_unique<Ui::AwardsCell>()) {
  ui->setupUi(this);
  awardImage = ui->awardImage;
  awardImage->installEventFilter(this);
}

AwardsCell::~AwardsCell() = default;

void AwardsCell::setImageName(const QString& name) {
  // The same name is skipped only while a picture is up; a name that gave none is tried again.
  if (name == imageName_ && !awardImage->pixmap().isNull()) return;
  imageName_ = name;
  // A tile not yet shown has not been laid out: its picture would be drawn
  // at a size it never shows, then again at its own.
  if (isVisible())
    renderImage();
  else
    pending_ = true;
}

void AwardsCell::renderImage() {
  pending_ = false;
  awardImage->setPixmap(picture(imageName_, squareIn(awardImage->size())));
  shadowShapeChanged();
}

bool AwardsCell::eventFilter(QObject* watched, QEvent* event) {
  if (watched == awardImage && event->type() == QEvent::Resize) {
    if (isVisible())
      renderImage();
    else
      pending_ = true;
  }
  return CollectionViewCell::eventFilter(watched, event);
}

void AwardsCell::showEvent(QShowEvent* event) {
  CollectionViewCell::showEvent(event);
  if (pending_) renderImage();
}

QImage AwardsCell::shadowShape() const {
  const qreal ratio = devicePixelRatioF();
  // The image is in device pixels but painted in logical ones: a 100 by 100 tile at ratio 2 gets a
  // 200 by 200 image.
  QImage shape(size() * ratio, QImage::Format_ARGB32_Premultiplied);
  shape.setDevicePixelRatio(ratio);
  shape.fill(Qt::transparent);
  const QPixmap pixmap = awardImage->pixmap();
  if (!pixmap.isNull()) {
    QPainter painter(&shape);
    const QSizeF drawn = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
    const QRectF box(awardImage->geometry());
    painter.drawPixmap(QPointF(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2), pixmap);
  }
  return shape;
}

QString AwardsCell::shadowShapeKey() const {
  const QRect box = awardImage->geometry();
  return QStringLiteral("%1|%2,%3,%4,%5").arg(imageName_).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}
