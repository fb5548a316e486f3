/*
 * Paints a soft shadow for a day cell from the shapes of the marks inside it. The setters store
 * the layer values and ask for a repaint only on a real change; paintEvent() then calls
 * paintShadow() if showsShadow() agrees. That joins the outlines of the shown marks, fetches or
 * makes a blurred pixmap in the application's pixmap cache, and draws it. Child widgets paint
 * after their parent, so the shadow ends up beneath the marks.
 */
#include "Calendar/CalendarDayCell.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <algorithm>
#include <cmath>

#include "Calendar/CalendarAccessible.h"
#include "Calendar/CalendarDayMark.h"
#include "Controls/ImageBlur.h"

CalendarDayCell::CalendarDayCell(QWidget* parent) : QWidget(parent) { CalendarAccessible::installFactory(); }

void CalendarDayCell::setShadowColor(const QColor& color) {
  if (color == shadowColor_) return;
  shadowColor_ = color;
  update();
}

void CalendarDayCell::setShadowOpacity(float opacity) {
  if (opacity == shadowOpacity_) return;
  shadowOpacity_ = opacity;
  update();
}

void CalendarDayCell::setShadowRadius(qreal radius) {
  if (radius == shadowRadius_) return;
  shadowRadius_ = radius;
  update();
}

void CalendarDayCell::setShadowOffset(const QPointF& offset) {
  if (offset == shadowOffset_) return;
  shadowOffset_ = offset;
  update();
}

void CalendarDayCell::setMasksToBounds(bool masks) {
  if (masks == masksToBounds_) return;
  masksToBounds_ = masks;
  update();
}

bool CalendarDayCell::showsShadow() const {
  return !masksToBounds_ && shadowOpacity_ > 0 && shadowColor_.isValid() && shadowColor_.alpha() > 0;
}

void CalendarDayCell::paintEvent(QPaintEvent*) {
  if (!showsShadow()) return;
  QPainter painter(this);
  paintShadow(painter);
}

void CalendarDayCell::paintShadow(QPainter& painter) {
  // The shape casting the shadow: every shown mark, in cell coordinates.
  QPainterPath shape;
  // The key holds what shapes the pixmap: mark places, sizes and radii, then blur, colour and
  // pixel ratio. Opacity and offset are applied while drawing, so changing them needs no new
  // pixmap.
  QString key = QStringLiteral("calendar-shadow");
  const auto marks = findChildren<CalendarDayMark*>();
  for (const CalendarDayMark* mark : marks) {
    if (mark->isHidden() || !mark->isVisibleTo(this)) continue;
    const QColor fill = mark->backgroundColor();
    if (!fill.isValid() || fill.alpha() == 0) continue;
    // findChildren() also finds marks nested in other widgets, so their positions are mapped to
    // the cell.
    const QPoint at = mark->mapTo(this, QPoint(0, 0));
    shape.addPath(mark->outline().translated(at));
    key += QStringLiteral("|%1,%2,%3,%4,%5")
               .arg(at.x())
               .arg(at.y())
               .arg(mark->width())
               .arg(mark->height())
               .arg(mark->effectiveRadius());
  }
  if (shape.isEmpty()) return;

  const qreal ratio = devicePixelRatioF();
  const qreal blur = std::max<qreal>(0, shadowRadius_) * 2;
  // Room for the blur to spread: a radius of 3 gives a blur of 6 and a pad of 8 on each side.
  const int pad = int(std::ceil(blur)) + 2;
  key += QStringLiteral("|%1|%2|%3").arg(blur).arg(shadowColor_.rgba()).arg(ratio);

  // Cells of a page share a handful of looks, so each shadow is drawn once.
  QPixmap shadow;
  if (!QPixmapCache::find(key, &shadow)) {
    const QRectF bounds = shape.boundingRect();
    QImage mask((bounds.size().toSize() + QSize(2 * pad, 2 * pad)) * ratio, QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(ratio);
    mask.fill(Qt::transparent);
    {
      // The inner scope ends this painter before the mask is read.
      QPainter p(&mask);
      p.setRenderHint(QPainter::Antialiasing);
      p.translate(pad - bounds.left(), pad - bounds.top());
      p.fillPath(shape, Qt::black);
    }
    shadow = QPixmap::fromImage(shadowImage(mask, blur, shadowColor_));
    shadow.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, shadow);
  }
  painter.setOpacity(std::clamp(double(shadowOpacity_), 0.0, 1.0));
  // Steps back by the pad: a shape at (10, 4) with offset (0, -3) and pad 8 puts the pixmap at (2,
  // -7).
  const QPointF origin = shape.boundingRect().topLeft() + shadowOffset_ - QPointF(pad, pad);
  painter.drawPixmap(origin, shadow);
}
