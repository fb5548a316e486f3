// The soft shadow behind a floating banner. It is drawn outside the banner's
// rectangle, so the banner itself still takes input only inside its card.
#pragma once

#include <QGraphicsEffect>
#include <QImage>

#include "Banners/BannerShowOptions.h"

class BannerShadowEffect : public QGraphicsEffect {
  Q_OBJECT
 public:
  explicit BannerShadowEffect(const BannerShowOptions& options, QObject* parent = nullptr);

  // False when the options ask for no visible shadow at all.
  static bool isVisible(const BannerShowOptions& options);
  // How far the shadow reaches past each side of a banner.
  static QMargins overhang(const BannerShowOptions& options);

  QRectF boundingRectFor(const QRectF& rect) const override;

 protected:
  void draw(QPainter* painter) override;

 private:
  QRectF shadowRect(const QRectF& source) const;
  const QImage& blurredShadow(const QSizeF& size, qreal ratio);

  QColor color_;
  qreal opacity_;
  qreal blur_;  // in the blur's own units, see the .cpp
  qreal cornerRadius_;
  QPointF offset_;
  QMargins insets_;

  QImage cache_;
  QSizeF cachedSize_;
  qreal cachedRatio_ = 0;
};
