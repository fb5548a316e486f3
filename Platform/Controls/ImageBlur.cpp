#include "Controls/ImageBlur.h"

#include <QPainter>

// Exported by QtWidgets; the blur its own blur and drop-shadow effects use.
Q_DECL_IMPORT void qt_blurImage(QPainter* p, QImage& blurImage, qreal radius, bool quality, bool alphaOnly,
                                int transposed = 0);

QImage blurredImage(const QImage& source, qreal radius) {
  QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
  out.setDevicePixelRatio(source.devicePixelRatio());
  out.fill(Qt::transparent);
  QPainter p(&out);
  if (radius > 0) {
    QImage work = source;  // the blur works on the image it is given
    qt_blurImage(&p, work, radius * source.devicePixelRatio(), true, false);
  } else {
    p.drawImage(0, 0, source);
  }
  return out;
}

QImage shadowImage(const QImage& shape, qreal radius, const QColor& color) {
  QImage out = blurredImage(shape, radius);
  QPainter p(&out);
  // Keep the blurred coverage, take the colour (with its own alpha).
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(QRect(QPoint(0, 0), out.size()), color);
  return out;
}
