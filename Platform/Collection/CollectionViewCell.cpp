/*
 * Paints a cell's shadow from a shared pixmap cache and, while its alpha or transform is away from
 * rest, draws the whole cell through a graphics effect. Shadow setters only schedule a repaint;
 * paintEvent then looks the blurred shadow up by shape, size, blur, colour and pixel ratio, and
 * makes it on a miss. Opacity and offset are applied while drawing, so changing them needs no new
 * blur. Alpha and transform changes go through applyEffect, which adds, refreshes or removes the
 * effect.
 */
#include "Collection/CollectionViewCell.h"

#include <QAccessible>
#include <QGraphicsEffect>
#include <QPainter>
#include <QPixmapCache>
#include <algorithm>
#include <cmath>

#include "Collection/CollectionViewAccessible.h"
#include "Controls/ImageBlur.h"

// Draws the cell, children and shadow included, as one picture with the
// cell's alpha and transform. Installed only while they are not at rest, so
// a cell at rest paints straight onto the view.
class CollectionViewCellEffect : public QGraphicsEffect {
 public:
  explicit CollectionViewCellEffect(CollectionViewCell* cell) : cell_(cell) {}

 protected:
  void draw(QPainter* painter) override {
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull()) return;
    // The pixmap's size is in device pixels: 200 pixels at ratio 2 are 100 logical units.
    const QSizeF size = QSizeF(source.size()) / source.devicePixelRatio();
    const QPointF centre = QPointF(offset) + QPointF(size.width(), size.height()) / 2;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setOpacity(painter->opacity() * std::clamp(cell_->alpha(), 0.0, 1.0));
    QTransform about;
    about.translate(centre.x(), centre.y());
    // The combined matrix moves the centre to the origin, transforms, then moves it back. With the
    // centre at (50, 50) and a scale of 2, corner (0, 0) goes to (-50, -50).
    about = cell_->transform() * about;
    about.translate(-centre.x(), -centre.y());
    painter->setTransform(about, true);
    painter->drawPixmap(offset, source);
    painter->restore();
  }

 private:
  CollectionViewCell* cell_;
};

CollectionViewCell::CollectionViewCell(QWidget* parent) : QWidget(parent) {
  CollectionViewAccessible::installFactory();
  setAttribute(Qt::WA_NoSystemBackground);
}

CollectionViewCell::~CollectionViewCell() {
  // The effect holds a plain pointer to the cell, so it goes while the cell's members still exist.
  if (effect_) setGraphicsEffect(nullptr);
}

void CollectionViewCell::setShadowColor(const QColor& color) {
  if (shadowColor_ == color) return;
  shadowColor_ = color;
  update();
}

void CollectionViewCell::setShadowOpacity(float opacity) {
  if (shadowOpacity_ == opacity) return;
  shadowOpacity_ = opacity;
  update();
}

void CollectionViewCell::setShadowRadius(qreal radius) {
  if (shadowRadius_ == radius) return;
  shadowRadius_ = radius;
  update();
}

void CollectionViewCell::setShadowOffset(const QPointF& offset) {
  if (shadowOffset_ == offset) return;
  shadowOffset_ = offset;
  update();
}

void CollectionViewCell::setMasksToBounds(bool masks) {
  if (masksToBounds_ == masks) return;
  masksToBounds_ = masks;
  update();
}

bool CollectionViewCell::showsShadow() const {
  return !masksToBounds_ && shadowOpacity_ > 0 && shadowColor_.isValid() && shadowColor_.alpha() > 0;
}

void CollectionViewCell::setAlpha(qreal alpha) {
  if (alpha_ == alpha) return;
  alpha_ = alpha;
  applyEffect();
}

void CollectionViewCell::setTransform(const QTransform& transform) {
  if (transform_ == transform) return;
  transform_ = transform;
  applyEffect();
}

void CollectionViewCell::setAccessibilityChecked(std::optional<bool> checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  QAccessible::State changed;
  // These bits tell which states changed, not their new values; listeners read those from the
  // cell, so checked_ is set first.
  changed.checked = true;
  changed.checkable = true;
  QAccessibleStateChangeEvent event(this, changed);
  QAccessible::updateAccessibility(&event);
}

void CollectionViewCell::applyEffect() {
  // An alpha above 1 counts as rest; one below 0 keeps the effect and draws fully transparent.
  const bool atRest = alpha_ >= 1.0 && transform_.isIdentity();
  if (atRest) {
    // effect_ is a QPointer and turns null by itself, so the next change away from rest makes a
    // new effect.
    if (effect_) setGraphicsEffect(nullptr);  // deletes it
  } else if (!effect_) {
    effect_ = new CollectionViewCellEffect(this);
    setGraphicsEffect(effect_);
  } else {
    effect_->update();
  }
  update();
}

QImage CollectionViewCell::shadowShape() const {
  const qreal ratio = devicePixelRatioF();
  QImage shape(size() * ratio, QImage::Format_ARGB32_Premultiplied);
  shape.setDevicePixelRatio(ratio);
  shape.fill(Qt::black);
  return shape;
}

// A subclass with another shape needs its own key, or it could be handed this rectangle's cached
// shadow.
QString CollectionViewCell::shadowShapeKey() const { return QStringLiteral("bounds"); }

void CollectionViewCell::paintEvent(QPaintEvent*) {
  if (!showsShadow() || width() <= 0 || height() <= 0) return;
  const qreal ratio = devicePixelRatioF();
  const qreal blur = std::max<qreal>(0, shadowRadius_) * 2;
  // Room for the blur to spread past the shape: radius 3 gives blur 6 and pad 8, so a 100x80 cell
  // needs a 116x96 mask, held in 58x48 pixels at ratio 1.
  const int pad = int(std::ceil(blur)) + 2;
  const QString key = QStringLiteral("collection-shadow|%1|%2x%3|%4|%5|%6")
                          .arg(shadowShapeKey())
                          .arg(width())
                          .arg(height())
                          .arg(blur)
                          .arg(shadowColor_.rgba())
                          .arg(ratio);
  // Tiles of one look share their shadow, so each is blurred once. A soft
  // shadow has no detail to lose at half the resolution, where the blur
  // costs a quarter; it is drawn back at full size.
  constexpr qreal kShadowScale = 0.5;
  QPixmap shadow;
  if (!QPixmapCache::find(key, &shadow)) {
    const QImage shape = shadowShape();
    const qreal scale = ratio * kShadowScale;
    QImage mask(((size() + QSize(2 * pad, 2 * pad)) * scale).expandedTo(QSize(1, 1)),
                QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(scale);
    mask.fill(Qt::transparent);
    {
      // The inner block ends this painter before the mask is read below.
      QPainter p(&mask);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(QRectF(QPointF(pad, pad), QSizeF(size())), shape);
    }
    shadow = QPixmap::fromImage(shadowImage(mask, blur, shadowColor_));
    // Makes the reduced pixmap draw at its full logical size: 58 pixels at 0.5 cover 116 units.
    shadow.setDevicePixelRatio(scale);
    QPixmapCache::insert(key, shadow);
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setOpacity(std::clamp(double(shadowOpacity_), 0.0, 1.0));
  // Taking off the pad puts the shape itself at the offset: with (0, -3) and pad 8 the pixmap
  // starts at (-8, -11).
  painter.drawPixmap(shadowOffset_ - QPointF(pad, pad), shadow);
}
