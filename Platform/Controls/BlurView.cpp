#include "Controls/BlurView.h"

#include <QPainter>

#include "Core/Bundle.h"
#include "Controls/ImageBlur.h"


BlurView::BlurView(QWidget* parent) : QWidget(parent) {}

void BlurView::setTintColorAsset(const QString& name) {
  tintAsset_ = name;
  update();
}

void BlurView::setBlurRadius(qreal radius) {
  blurRadius_ = radius;
  refreshSnapshot();
}

void BlurView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refreshSnapshot();
}

void BlurView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isVisible()) refreshSnapshot();
}

void BlurView::refreshSnapshot() {
  QWidget* parent = parentWidget();
  if (!parent || size().isEmpty() || capturing_) {
    snapshot_ = QImage();
    return;
  }
  // What the parent shows here, this view left out (it paints nothing
  // while the picture is taken).
  capturing_ = true;
  QImage below = parent->grab(geometry()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  capturing_ = false;
  snapshot_ = blurredImage(below, blurRadius_);
  update();
}

void BlurView::paintEvent(QPaintEvent*) {
  if (capturing_) return;
  QPainter p(this);
  if (!snapshot_.isNull()) p.drawImage(QPoint(0, 0), snapshot_);
  if (const auto tint = Bundle::color(tintAsset_)) p.fillRect(rect(), *tint);
}
