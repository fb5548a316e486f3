/*
 * Draws a widget's extra look through a Qt graphics effect and keeps the values that describe it.
 * A layer is a named child of its widget, so it is found again by lookup and goes when the widget
 * goes. Setters store a value and pass through apply(), which installs, refreshes or removes the
 * effect. When the widget paints, the effect takes its rendered pixels and lays down shadow,
 * background, content and border in that order, reading the layer's fields directly. The layer
 * must therefore outlive the effect.
 */
#include "Controls/ViewLayer.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>

#include "Controls/ImageBlur.h"


class ViewLayerEffect : public QGraphicsEffect {
 public:
  explicit ViewLayerEffect(ViewLayer* layer) : layer_(layer) {}

  // The shadow falls outside the widget, so the area Qt repaints has to grow with it. With radius
  // 3 and offset (0, -3) the spread is 8, and a 100 x 40 rect at the origin grows to x -8..108, y
  // -11..45.
  QRectF boundingRectFor(const QRectF& rect) const override {
    if (!hasShadow()) return rect;
    const qreal spread = layer_->shadowRadius_ * 2 + 2;
    return rect.united(rect.translated(layer_->shadowOffset_).adjusted(-spread, -spread, spread, spread));
  }

  // Qt caches the effect's bounds, so they are renewed before the repaint is asked for; otherwise
  // a larger shadow would be cut at the old bounds.
  void refresh() {
    updateBoundingRect();
    update();
  }

 protected:
  void draw(QPainter* painter) override {
    const ViewLayer& l = *layer_;
    QPoint offset;
    // NoPad yields the widget's own pixels without the shadow margin, so the rect below is the
    // widget's and not the enlarged bounds.
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull()) return;
    const qreal ratio = source.devicePixelRatio();
    // The pixmap's size is in device pixels: 200 x 80 at ratio 2 is a logical 100 x 40.
    const QRectF rect(offset, QSizeF(source.size()) / ratio);
    const QPainterPath outline = l.outline(rect);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Set before the shadow is drawn, so the layer's opacity fades shadow, background, content and
    // border alike.
    painter->setOpacity(painter->opacity() * std::clamp(l.opacity_, 0.0, 1.0));

    if (hasShadow()) drawShadow(painter, source, rect, outline, ratio);

    if (l.background_.alpha() > 0) painter->fillPath(outline, l.background_);
    if (l.masksToBounds_) {
      painter->setClipPath(outline, Qt::IntersectClip);
    }
    painter->drawPixmap(rect.topLeft(), source);
    painter->setClipping(false);
    if (l.borderWidth_ > 0 && l.borderColor_.alpha() > 0) {
      QPen pen(l.borderColor_, l.borderWidth_);
      pen.setJoinStyle(Qt::MiterJoin);
      painter->setPen(pen);
      painter->setBrush(Qt::NoBrush);
      const qreal inset = l.borderWidth_ / 2;
      painter->drawPath(l.outline(rect.adjusted(inset, inset, -inset, -inset)));
    }
    painter->restore();
  }

 private:
  bool hasShadow() const {
    return layer_->shadowOpacity_ > 0 && layer_->shadowColor_.alpha() > 0;
  }

  void drawShadow(QPainter* painter, const QPixmap& source, const QRectF& rect, const QPainterPath& outline,
                  qreal ratio) {
    const ViewLayer& l = *layer_;
    const qreal blur = l.shadowRadius_ * 2;
    const int pad = int(std::ceil(blur)) + 2;
    // A filled, clipped layer's shape is its outline whatever it shows, so
    // its shadow outlives changes of content; otherwise it follows the
    // source's pixels, whose cache key changes whenever they do.
    const bool outlineOnly = l.background_.alpha() > 0 && l.masksToBounds_;
    // The shadow's offset and opacity are left out of the key because they are applied while
    // drawing, so changing them reuses the blurred image. The values follow the field order of
    // Shadow.
    Shadow key{QImage(),
               outlineOnly ? 0 : source.cacheKey(),
               rect.size(),
               ratio,
               blur,
               l.shadowColor_.rgba(),
               outline.translated(-rect.topLeft())};
    if (shadow_.image.isNull() || !shadow_.sameAs(key)) {
      key.image = blurredShape(source, rect, outline, ratio, blur, pad);
      shadow_ = std::move(key);
    }
    painter->save();
    painter->setOpacity(painter->opacity() * std::clamp(double(l.shadowOpacity_), 0.0, 1.0));
    // The image carries pad extra on each side, so it starts that much further up and left.
    painter->drawImage(rect.topLeft() + l.shadowOffset_ - QPointF(pad, pad), shadow_.image);
    painter->restore();
  }

  QImage blurredShape(const QPixmap& source, const QRectF& rect, const QPainterPath& outline, qreal ratio, qreal blur,
                      int pad) const {
    const ViewLayer& l = *layer_;
    // Room for the blur on every side: 100 x 40 with pad 8 at ratio 2 makes 232 x 112 pixels. Once
    // the ratio is set below, painting uses logical units again.
    QImage shape(QSize(int(rect.width()) + 2 * pad, int(rect.height()) + 2 * pad) * ratio,
                 QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(ratio);
    shape.fill(Qt::transparent);
    {
      QPainter p(&shape);
      p.setRenderHint(QPainter::Antialiasing);
      p.translate(pad - rect.left(), pad - rect.top());
      // The shadow follows the visible shape: the filled background if any,
      // else the content's own pixels.
      if (l.background_.alpha() > 0) p.fillPath(outline, Qt::black);
      if (l.masksToBounds_) p.setClipPath(outline);
      p.drawPixmap(rect.topLeft(), source);
      p.end();
    }
    return shadowImage(shape, blur, l.shadowColor_);
  }

  // The last shadow drawn and what it was made from: an effect draws on
  // every paint of its widget, and the blur is the costly part.
  struct Shadow {
    QImage image;
    qint64 sourceKey = 0;  // 0 when the shape is the outline alone
    QSizeF size;
    qreal ratio = 0;
    qreal blur = -1;
    QRgb color = 0;
    QPainterPath outline;  // from the source's top left
    bool sameAs(const Shadow& other) const {
      return sourceKey == other.sourceKey && size == other.size && ratio == other.ratio && blur == other.blur &&
             color == other.color && outline == other.outline;
    }
  };

  ViewLayer* layer_;
  Shadow shadow_;
};

ViewLayer::ViewLayer(QWidget* widget) : QObject(widget), widget_(widget) {
  setObjectName(QStringLiteral("ViewLayer"));
}

ViewLayer::~ViewLayer() {
  // Deleted with the widget's other children, before the widget itself: the
  // effect must not look at this layer while the remaining children go.
  if (effect_) widget_->setGraphicsEffect(nullptr);
}

ViewLayer* ViewLayer::of(QWidget* widget) {
  if (!widget) return nullptr;
  if (auto* existingLayer = existing(widget)) return existingLayer;
  return new ViewLayer(widget);
}

ViewLayer* ViewLayer::existing(const QWidget* widget) {
  if (!widget) return nullptr;
  // Direct children only, or a nested widget's layer could be taken for this widget's own.
  return widget->findChild<ViewLayer*>(QStringLiteral("ViewLayer"), Qt::FindDirectChildrenOnly);
}

QPainterPath ViewLayer::outline(const QRectF& rect) const {
  QPainterPath path;
  // A radius beyond half the shorter side is cut back so that arcs cannot overlap: 50 on a 100 x
  // 40 rect becomes 20.
  const qreal r = std::clamp(cornerRadius_, 0.0, std::min(rect.width(), rect.height()) / 2);
  if (r <= 0) {
    path.addRect(rect);
    return path;
  }
  // Corners are bits: a mask of 3 rounds the two top ones and leaves the bottom ones square.
  auto radius = [&](int corner) { return (maskedCorners_ & corner) ? r : 0.0; };
  const qreal tl = radius(MinXMinY), tr = radius(MaxXMinY), bl = radius(MinXMaxY), br = radius(MaxXMaxY);
  path.moveTo(rect.left() + tl, rect.top());
  path.lineTo(rect.right() - tr, rect.top());
  // Qt counts angles anticlockwise from three o'clock, so each arc sweeps -90 to keep the path
  // running clockwise.
  if (tr > 0) path.arcTo(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr, 90, -90);
  path.lineTo(rect.right(), rect.bottom() - br);
  if (br > 0) path.arcTo(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
  path.lineTo(rect.left() + bl, rect.bottom());
  if (bl > 0) path.arcTo(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
  path.lineTo(rect.left(), rect.top() + tl);
  if (tl > 0) path.arcTo(rect.left(), rect.top(), 2 * tl, 2 * tl, 180, -90);
  path.closeSubpath();
  return path;
}

void ViewLayer::apply() {
  // A corner radius without masking, or masking without a radius, changes nothing by itself, so
  // neither brings in the cost of an effect.
  const bool needed = opacity_ < 1.0 || background_.alpha() > 0 || (masksToBounds_ && cornerRadius_ > 0) ||
                      (borderWidth_ > 0 && borderColor_.alpha() > 0) ||
                      (shadowOpacity_ > 0 && shadowColor_.alpha() > 0);
  if (!needed) {
    if (effect_) widget_->setGraphicsEffect(nullptr);  // deletes the effect
    return;
  }
  // The widget owns the effect and deletes it when another replaces it; the guarded pointer is
  // then null and a new one is made here.
  if (!effect_) {
    effect_ = new ViewLayerEffect(this);
    widget_->setGraphicsEffect(effect_);
  }
  effect_->refresh();
}

// The value is kept as given and clamped only when drawn. An unchanged opacity returns early,
// sparing a repaint; the setters below reapply on each call.
void ViewLayer::setOpacity(qreal alpha) {
  if (qFuzzyCompare(opacity_, alpha)) return;
  opacity_ = alpha;
  apply();
}
void ViewLayer::setBackgroundColor(const QColor& color) { background_ = color; apply(); }
void ViewLayer::setCornerRadius(qreal radius) { cornerRadius_ = radius; apply(); }
void ViewLayer::setMaskedCorners(int corners) { maskedCorners_ = corners; apply(); }
void ViewLayer::setMasksToBounds(bool masks) { masksToBounds_ = masks; apply(); }
void ViewLayer::setBorderWidth(qreal width) { borderWidth_ = width; apply(); }
void ViewLayer::setBorderColor(const QColor& color) { borderColor_ = color; apply(); }
void ViewLayer::setShadowColor(const QColor& color) { shadowColor_ = color; apply(); }
void ViewLayer::setShadowOpacity(float opacity) { shadowOpacity_ = opacity; apply(); }
void ViewLayer::setShadowRadius(qreal radius) { shadowRadius_ = radius; apply(); }
void ViewLayer::setShadowOffset(const QPointF& offset) { shadowOffset_ = offset; apply(); }
