/*
 * Shows a blurred still picture of what the parent paints behind the view, with a tint over it.
 * The picture is taken when the view is shown, resized while visible or given a new radius;
 * painting only reuses it, so later changes underneath need another refreshSnapshot().
 */
#include "BlurView.h"

#include <QPainter>

#include "Bundle.h"

// Exported by QtWidgets; the blur its own blur effect uses.
Q_DECL_IMPORT void qt_blurImage(QPainter* p, QImage& blurImage, qreal radius, bool quality, bool alphaOnly,
                                int transposed = 0);

BlurView::BlurView(QWidget* parent) : QWidget(parent) {}

// The tint is laid on at paint time and is not part of the snapshot, so a repaint is enough.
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
  snapshot_ = QImage(below.size(), QImage::Format_ARGB32_Premultiplied);
  snapshot_.setDevicePixelRatio(below.devicePixelRatio());
  snapshot_.fill(Qt::transparent);
  QPainter p(&snapshot_);
  // The picture is in device pixels, so the radius is scaled too: 10 becomes 20 at a pixel ratio
  // of 2.
  qt_blurImage(&p, below, blurRadius_ * below.devicePixelRatio(), true, false);
  p.end();
  update();
}

void BlurView::paintEvent(QPaintEvent*) {
  if (capturing_) return;
  QPainter p(this);
  if (!snapshot_.isNull()) p.drawImage(QPoint(0, 0), snapshot_);
  if (const auto tint = Bundle::color(tintAsset_)) p.fillRect(rect(), *tint);
}
