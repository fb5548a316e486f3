#include "ButtonStyle.h"

#include <QEvent>

#include "Core/Bundle.h"
#include "Controls/ViewLayer.h"

ButtonStyle::ButtonStyle(QWidget* parent) : QPushButton(parent) {}

void ButtonStyle::setCornerRadius(qreal radius) {
  cornerRadius_ = radius;
  applyCornerRadius();
}

void ButtonStyle::applyCornerRadius() {
  ViewLayer* layer = ViewLayer::of(this);
  layer->setCornerRadius(cornerRadius_);
  layer->setMasksToBounds(true);
}

void ButtonStyle::setBackgroundColorAsset(const QString& name) {
  backgroundAsset_ = name;
  applyBackground();
}

void ButtonStyle::applyBackground() {
  if (backgroundAsset_.isEmpty()) return;
  styledDark_ = Bundle::isDarkAppearance();
  const auto color = Bundle::color(backgroundAsset_);
  if (!color) return;
  // The fill is drawn behind the label by the style sheet, so pressed and
  // focused looks still come from the style.
  setStyleSheet(QStringLiteral("ButtonStyle { background: %1; color: white; border: none; font-weight: 600;"
                               " padding: 8px 16px; }"
                               "ButtonStyle:pressed { background: %2; }")
                    .arg(color->name(QColor::HexArgb), color->darker(115).name(QColor::HexArgb)));
}

void ButtonStyle::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  // Setting the style sheet sends a palette change of its own: restyle only
  // when the appearance really turned between light and dark.
  if (event->type() == QEvent::PaletteChange && styledDark_ != Bundle::isDarkAppearance()) applyBackground();
}
