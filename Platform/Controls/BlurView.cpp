#include "Controls/BlurView.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Controls/ImageBlur.h"
#include "Core/Bundle.h"

namespace {
// The picture beneath is blurred at up to a quarter of the view's size: a
// blur of this radius leaves no detail a full-size picture would add, and
// blurring a sixteenth of the pixels keeps each frame of a fade cheap.
qreal downscaleFor(qreal radius) { return std::clamp(radius / 3.0, 1.0, 4.0); }

// Draws the part region (in widget's coordinates) of widget with its origin
// at origin in the painter's coordinates.
void renderPart(QWidget* widget, QPainter& painter, const QPoint& origin, const QRegion& region,
                QWidget::RenderFlags flags) {
  if (region.isEmpty()) return;
  // render() puts the region's top left corner at the offset it is given.
  widget->render(&painter, origin + region.boundingRect().topLeft(), region, flags);
}
}  // namespace

BlurView::BlurView(QWidget* parent) : QWidget(parent) {}

void BlurView::setTintColorAsset(const QString& name) {
  tintAsset_ = name;
  update();
}

void BlurView::setBlurRadius(qreal radius) {
  blurRadius_ = std::max(0.0, radius);
  update();
}

namespace {
bool coversOpaquely(const QWidget* widget, const QRect& area) {
  return widget->testAttribute(Qt::WA_OpaquePaintEvent) && widget->rect().contains(area);
}
}  // namespace

void BlurView::paintBeneath(QPainter& painter) const {
  // The widgets from the window down to this view's parent. Whatever lies
  // beneath an opaque one of them that covers this view cannot show, so the
  // picture starts at the lowest such one, or at the window itself.
  QList<QWidget*> chain;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    chain.prepend(w);
    if (w->isWindow() || coversOpaquely(w, QRect(mapTo(w, QPoint(0, 0)), size()))) break;
  }
  if (chain.isEmpty()) return;
  const QPoint origin = mapTo(window(), QPoint(0, 0));
  for (int i = 0; i < chain.size(); ++i) {
    QWidget* level = chain[i];
    const QWidget* next = i + 1 < chain.size() ? chain[i + 1] : this;
    const QPoint levelOrigin = level->mapTo(window(), QPoint(0, 0)) - origin;  // in this view's coordinates
    const QRect area = rect().translated(-levelOrigin);                        // in the level's coordinates
    // The level's own painting (a window's background too), then its
    // children stacked below the next one down, bottom first: children are
    // kept in stacking order. Hidden ones are left out, and everything above.
    renderPart(level, painter, levelOrigin, QRegion(area & level->rect()),
               i == 0 && level->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    for (QObject* child : level->children()) {
      if (child == next) break;
      auto* sibling = qobject_cast<QWidget*>(child);
      if (!sibling || sibling->isWindow() || sibling->isHidden()) continue;
      const QRect overlap = sibling->geometry() & area;
      if (overlap.isEmpty()) continue;
      renderPart(sibling, painter, levelOrigin + sibling->pos(), QRegion(overlap.translated(-sibling->pos())),
                 QWidget::DrawChildren);
    }
  }
}

QImage BlurView::blurredBackdrop() const {
  if (!parentWidget() || size().isEmpty()) return {};
  // Drawn at full size and scaled down afterwards: a widget with a graphics
  // effect clips its drawing in device pixels, which a scaled painter
  // would cut off.
  QImage below(size(), QImage::Format_ARGB32_Premultiplied);
  below.fill(Qt::transparent);
  {
    QPainter p(&below);
    paintBeneath(p);
  }
  const qreal downscale = downscaleFor(blurRadius_);
  const QSize small(std::max(1, int(std::ceil(width() / downscale))),
                    std::max(1, int(std::ceil(height() / downscale))));
  return blurredImage(below.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), blurRadius_ / downscale);
}

void BlurView::paintEvent(QPaintEvent* event) {
  // Only part of the view is painted when something beneath (or above)
  // changed there, but the blur spreads that change a little past it: the
  // whole view follows with one more paint. Never more than one, so a view
  // that is always painted in part (an opaque widget over it) cannot keep
  // asking for itself.
  if (followUpAsked_) {
    followUpAsked_ = false;
  } else if (event->region() != QRegion(rect())) {
    followUpAsked_ = true;
    update();
  }
  QPainter p(this);
  const QImage backdrop = blurredBackdrop();
  if (!backdrop.isNull()) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), backdrop);
  }
  if (const auto tint = Bundle::color(tintAsset_)) p.fillRect(rect(), *tint);
}
