/*
 * Paints a blurred, tinted rounded rectangle and then the widget on top of it. The static helpers
 * work from the show options alone, so the shadow's reach can be known before an effect exists;
 * drawing works from values copied out of the options at construction. Both sides use the same
 * blur and padding formulas, which keeps the reserved margins, the bounding rectangle and the
 * image in step. The blurred image is kept between paints.
 */
#include "Banners/BannerShadowEffect.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "Controls/ImageBlur.h"


namespace {
// A phone's shadow radius is about the standard deviation of its Gaussian
// blur; Qt's blur of radius R spreads like a Gaussian of about R / 5.
qreal blurFor(const BannerShowOptions& options) { return std::max(0.0, options.shadowBlurRadius) * 5; }
// Three standard deviations hold all of the shadow that shows.
int padFor(qreal blur) { return int(std::ceil(blur * 0.6)) + 2; }
}  // namespace

BannerShadowEffect::BannerShadowEffect(const BannerShowOptions& options, QObject* parent)
    : QGraphicsEffect(parent),
      color_(options.shadowColor),
      opacity_(std::clamp(options.shadowOpacity, 0.0, 1.0)),
      blur_(blurFor(options)),
      cornerRadius_(std::max(0.0, options.shadowCornerRadius)),
      offset_(options.shadowOffset),
      insets_(options.shadowEdgeInsets) {}

bool BannerShadowEffect::isVisible(const BannerShowOptions& options) {
  return options.shadowColor.isValid() && options.shadowColor.alpha() > 0 && options.shadowOpacity > 0;
}

// With the default options the blur is 6 * 5 = 30 and the pad 18 + 2 = 20. The offset (0, 2) then
// gives 20 left, 18 top, 20 right and 22 bottom. A side where the shadow stays under the banner
// gives 0, never a negative margin.
QMargins BannerShadowEffect::overhang(const BannerShowOptions& options) {
  if (!isVisible(options)) return {};
  const int pad = padFor(blurFor(options));
  const QMargins& in = options.shadowEdgeInsets;
  const int dx = int(std::ceil(options.shadowOffset.x()));
  const int dy = int(std::ceil(options.shadowOffset.y()));
  return QMargins(std::max(0, pad - in.left() - dx), std::max(0, pad - in.top() - dy),
                  std::max(0, pad - in.right() + dx), std::max(0, pad - in.bottom() + dy));
}

QRectF BannerShadowEffect::shadowRect(const QRectF& source) const {
  return source.marginsRemoved(QMarginsF(insets_)).translated(offset_);
}

QRectF BannerShadowEffect::boundingRectFor(const QRectF& rect) const {
  const qreal pad = padFor(blur_);
  return rect.united(shadowRect(rect).adjusted(-pad, -pad, pad, pad));
}

// Blur, colour and corner radius are not part of the cache key because they are set only in the
// constructor; a setter for one of them would have to clear the cache.
const QImage& BannerShadowEffect::blurredShadow(const QSizeF& size, qreal ratio) {
  if (size == cachedSize_ && qFuzzyCompare(ratio, cachedRatio_) && !cache_.isNull()) return cache_;
  cachedSize_ = size;
  cachedRatio_ = ratio;
  const int pad = padFor(blur_);
  const QSizeF full(size.width() + 2 * pad, size.height() + 2 * pad);
  QImage shape((full * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  shape.setDevicePixelRatio(ratio);
  shape.fill(Qt::transparent);
  {
    // The block ends the painter before the image is handed on to be blurred.
    QPainter p(&shape);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(pad, pad), size), cornerRadius_, cornerRadius_);
    p.fillPath(path, Qt::black);
  }
  cache_ = shadowImage(shape, blur_, color_);
  return cache_;
}

void BannerShadowEffect::draw(QPainter* painter) {
  const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
  const QRectF shadow = shadowRect(source);
  if (shadow.width() > 0 && shadow.height() > 0 && opacity_ > 0 && color_.alpha() > 0) {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QImage& image = blurredShadow(shadow.size(), ratio);
    const int pad = padFor(blur_);
    painter->save();
    painter->setOpacity(painter->opacity() * opacity_);
    // The image carries the pad on every side, so it starts that far up and left of the shadow's
    // rectangle.
    painter->drawImage(shadow.topLeft() - QPointF(pad, pad), image);
    painter->restore();
  }
  drawSource(painter);
}
