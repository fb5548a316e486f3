/*
 * Fixes a widget's height around its vertical centre: y 10 and height 20, resized to 30, give y 5.
 */
#include "ApplyHeight.h"

#include <QWidget>
#include <cmath>

void applyHeight(QWidget* widget, double height) {
  const QRect frame = widget->geometry();
  const double centerY = frame.y() + frame.height() / 2.0;
  const int h = int(std::lround(height));
  widget->setFixedHeight(h);
  widget->setGeometry(frame.x(), int(std::lround(centerY - h / 2.0)), frame.width(), h);
}
