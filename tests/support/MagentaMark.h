// A magenta panel a test puts on a screen, and a count of its pixels in a
// grab: easy to tell from any other screen's pixels, so a test can see
// whether a screen shows through another.
#pragma once

#include <QImage>
#include <QPalette>
#include <QRect>
#include <QWidget>

inline QWidget* addMagentaMark(QWidget* parent, const QRect& geometry) {
  auto* mark = new QWidget(parent);
  mark->setObjectName("mark");
  mark->setAutoFillBackground(true);
  QPalette palette = mark->palette();
  palette.setColor(QPalette::Window, Qt::magenta);
  mark->setPalette(palette);
  mark->setGeometry(geometry);
  return mark;
}

inline int magentaPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 150 && c.blue() > 150 && c.green() < 100) ++n;
    }
  return n;
}
