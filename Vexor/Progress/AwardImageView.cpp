/*
 * Paints a label's pixmap by hand, centred, while its alpha lies between 0 and 1; full alpha takes
 * QLabel's own painting and zero draws nothing.
 */
#include "AwardImageView.h"

#include <QPainter>
#include <algorithm>

AwardImageView::AwardImageView(QWidget* parent) : QLabel(parent) {}

void AwardImageView::setAlpha(qreal alpha) {
  alpha = std::clamp(alpha, 0.0, 1.0);
  if (alpha_ == alpha) return;
  alpha_ = alpha;
  update();
}

void AwardImageView::paintEvent(QPaintEvent* event) {
  if (alpha_ >= 1.0) return QLabel::paintEvent(event);
  if (alpha_ <= 0.0) return;
  const QPixmap shown = pixmap();
  if (shown.isNull()) return;
  QPainter painter(this);
  painter.setOpacity(alpha_);
  // Logical size: 200 pixels at ratio 2 draw 100 wide.
  const QSizeF drawn = QSizeF(shown.size()) / shown.devicePixelRatio();
  const QRectF box = contentsRect();
  painter.drawPixmap(QPointF(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2), shown);
}
