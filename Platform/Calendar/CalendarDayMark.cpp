/*
 * Fills a round or rounded shape with one colour, set directly or looked up by asset name. An
 * asset is looked up again when the palette changes, while a direct colour drops the asset name.
 * Painting and outline() share effectiveRadius(), so a shadow built from the outline matches the
 * painted shape.
 */
#include "Calendar/CalendarDayMark.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

#include "Core/Bundle.h"

CalendarDayMark::CalendarDayMark(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CalendarDayMark::setBackgroundColor(const QColor& color) {
  // A colour set by the program replaces the interface file's asset.
  asset_.clear();
  if (color == color_) return;
  color_ = color;
  update();
}

void CalendarDayMark::setBackgroundColorAsset(const QString& name) {
  asset_ = name;
  applyAsset();
}

void CalendarDayMark::applyAsset() {
  if (asset_.isEmpty()) return;
  // A name with no colour gives an invalid colour, which paints nothing.
  const QColor next = Bundle::color(asset_).value_or(QColor());
  if (next == color_) return;
  color_ = next;
  update();
}

void CalendarDayMark::setCornerRadius(qreal radius) {
  radius_ = radius;
  update();
}

qreal CalendarDayMark::effectiveRadius() const {
  // A 10 by 20 mark is roundest at 5: a radius of -1 or 8 gives 5, and 3 stays 3.
  const qreal roundest = std::min(width(), height()) / 2.0;
  return radius_ < 0 ? roundest : std::min(radius_, roundest);
}

QPainterPath CalendarDayMark::outline() const {
  QPainterPath path;
  const qreal r = effectiveRadius();
  path.addRoundedRect(QRectF(rect()), r, r);
  return path;
}

void CalendarDayMark::paintEvent(QPaintEvent*) {
  if (!color_.isValid() || color_.alpha() == 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color_);
  const qreal r = effectiveRadius();
  if (width() == height() && r * 2 >= width()) painter.drawEllipse(QRectF(rect()));
  else painter.drawRoundedRect(QRectF(rect()), r, r);
}

void CalendarDayMark::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) applyAsset();
}
