/*
 * Passes a panel's shadow, border, corner and background settings on to its ViewLayer. Colours can
 * be set directly or by asset name; a named asset is resolved at once and again on every palette
 * change, so it then replaces a colour set directly in the meantime.
 */
#include "DesignableView.h"

#include <QEvent>

#include "Core/Bundle.h"
#include "Controls/ViewLayer.h"

DesignableView::DesignableView(QWidget* parent) : QWidget(parent) {}

qreal DesignableView::shadowRadius() const {
  const ViewLayer* layer = ViewLayer::existing(this);
  // While the widget has no layer, the getters report fixed defaults: radius 3, opacity 0 and an
  // offset of (0, -3).
  return layer ? layer->shadowRadius() : 3.0;
}
void DesignableView::setShadowRadius(qreal radius) { ViewLayer::of(this)->setShadowRadius(radius); }

float DesignableView::shadowOpacity() const {
  const ViewLayer* layer = ViewLayer::existing(this);
  return layer ? layer->shadowOpacity() : 0.0f;
}
void DesignableView::setShadowOpacity(float opacity) { ViewLayer::of(this)->setShadowOpacity(opacity); }

QSizeF DesignableView::shadowOffset() const {
  const ViewLayer* layer = ViewLayer::existing(this);
  const QPointF offset = layer ? layer->shadowOffset() : QPointF(0, -3);
  return {offset.x(), offset.y()};
}
void DesignableView::setShadowOffset(const QSizeF& offset) {
  ViewLayer::of(this)->setShadowOffset(QPointF(offset.width(), offset.height()));
}

void DesignableView::setShadowColor(const QColor& color) {
  shadowColor_ = color;
  applyLayerColor();
}

void DesignableView::setBorderColor(const QColor& color) {
  borderColor_ = color;
  applyLayerColor();
}

void DesignableView::setBorderWidth(qreal width) {
  borderWidth_ = width;
  ViewLayer::of(this)->setBorderWidth(width);
}

void DesignableView::setCornerRadius(qreal radius) {
  cornerRadius_ = radius;
  applyCornerRadius();
}

// Writes both colours from the fields, so changing one also reapplies the other; until set, each
// is transparent.
void DesignableView::applyLayerColor() {
  ViewLayer* layer = ViewLayer::of(this);
  layer->setShadowColor(shadowColor_);
  layer->setBorderColor(borderColor_);
}

void DesignableView::applyCornerRadius() {
  ViewLayer* layer = ViewLayer::of(this);
  layer->setCornerRadius(cornerRadius_);
  // Clipping is switched on even for a radius of 0, and stays on afterwards.
  layer->setMasksToBounds(true);
}

void DesignableView::setBackgroundColorAsset(const QString& name) {
  backgroundAsset_ = name;
  applyAssets();
}

void DesignableView::setShadowColorAsset(const QString& name) {
  shadowAsset_ = name;
  applyAssets();
}

void DesignableView::setBorderColorAsset(const QString& name) {
  borderAsset_ = name;
  applyAssets();
}

void DesignableView::applyAssets() {
  // An empty name means no asset was chosen, and a name that finds no colour leaves the earlier
  // one in place. Shadow and border go through their setters, which keeps shadowColor() and
  // borderColor() in step with the layer.
  if (!backgroundAsset_.isEmpty())
    if (auto c = Bundle::color(backgroundAsset_)) ViewLayer::of(this)->setBackgroundColor(*c);
  if (!shadowAsset_.isEmpty())
    if (auto c = Bundle::color(shadowAsset_)) setShadowColor(*c);
  if (!borderAsset_.isEmpty())
    if (auto c = Bundle::color(borderAsset_)) setBorderColor(*c);
}

void DesignableView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) applyAssets();
}
