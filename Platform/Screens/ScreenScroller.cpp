#include "Screens/ScreenScroller.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace {
constexpr int kLineStep = 24;

// The height the layout cannot go below at the given width.
int neededHeight(const QLayout* layout, int width) {
  int height = layout->minimumSize().height();
  if (layout->hasHeightForWidth()) height = std::max(height, layout->minimumHeightForWidth(width));
  return height;
}
}  // namespace

ScreenScroller* ScreenScroller::attach(QWidget* screen) {
  if (ScreenScroller* existing = of(screen)) return existing;
  return new ScreenScroller(screen);
}

ScreenScroller* ScreenScroller::of(const QWidget* screen) {
  return screen ? screen->findChild<ScreenScroller*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

ScreenScroller::ScreenScroller(QWidget* screen) : QObject(screen), screen_(screen) {
  // Whatever the content needs, the screen itself may be as short as its
  // container makes it; the content scrolls inside.
  if (screen->minimumHeight() == 0) screen->setMinimumHeight(1);
  screen->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (!now || !scrolls() || !screen_->isAncestorOf(now)) return;
    // The innermost scrolling screen around the focus brings it into view.
    for (QWidget* w = now->parentWidget(); w && w != screen_; w = w->parentWidget())
      if (ScreenScroller* inner = of(w); inner && inner->scrolls()) return;
    ensureVisible(now);
  });
}

int ScreenScroller::maximumOffset() const { return std::max(0, content_ - screen_->contentsRect().height()); }

void ScreenScroller::scrollTo(int offset) {
  offset = std::clamp(offset, 0, maximumOffset());
  if (offset == offset_) return;
  offset_ = offset;
  relayout();
}

void ScreenScroller::ensureVisible(const QWidget* widget) {
  const QRect view = screen_->contentsRect();
  const QRect area(widget->mapTo(screen_, QPoint()), widget->size());
  if (area.top() < view.top() || area.height() > view.height())
    scrollTo(offset_ + area.top() - view.top());
  else if (area.bottom() > view.bottom())
    scrollTo(offset_ + area.bottom() - view.bottom());
}

bool ScreenScroller::eventFilter(QObject* watched, QEvent* event) {
  if (watched != screen_) return false;
  QLayout* layout = screen_->layout();
  switch (event->type()) {
    case QEvent::Resize:
      if (layout) {
        // The layout would lay the content out at the screen's new height
        // after this filter; this lays it out at the content's own height
        // instead, then lets the screen hear of the resize as usual.
        layout->activate();
        relayout();
        static_cast<QObject*>(screen_)->event(event);
        return true;
      }
      break;
    case QEvent::LayoutRequest:
      // The content changed what it needs: lay it out now, the layout's own
      // turn after this filter then finds nothing left to do. A hidden
      // screen waits for its show, as the layout would.
      if (!screen_->isVisible()) break;
      if (layout) layout->activate();
      relayout();
      break;
    case QEvent::Show:
      relayout();
      break;
    case QEvent::Wheel:
      // Wheel turns the content under the pointer did not use.
      if (scrolls() && bar_) {
        QCoreApplication::sendEvent(bar_, event);
        return true;
      }
      break;
    default:
      break;
  }
  return false;
}

void ScreenScroller::relayout() {
  QLayout* layout = screen_->layout();
  const QRect area = screen_->contentsRect();
  content_ = std::max(layout ? neededHeight(layout, area.width()) : 0, area.height());
  offset_ = std::clamp(offset_, 0, maximumOffset());
  // The content keeps its full height, shifted by the offset and clipped by
  // the screen. The bar lies over the content's right margin, as a phone's
  // scroll indicator does, so the content keeps the screen's whole width.
  if (layout) layout->setGeometry(QRect(area.left(), area.top() - offset_, area.width(), content_));
  if (!scrolls()) {
    if (bar_) bar_->hide();
    return;
  }
  if (!bar_) {
    bar_ = new QScrollBar(Qt::Vertical, screen_);
    bar_->setObjectName(QStringLiteral("screenScrollBar"));
    bar_->setAccessibleName(tr("Scroll"));
    bar_->setSingleStep(kLineStep);
    connect(bar_, &QScrollBar::valueChanged, this, &ScreenScroller::scrollTo);
  }
  const QSignalBlocker quiet(bar_);
  bar_->setRange(0, maximumOffset());
  bar_->setPageStep(area.height());
  bar_->setValue(offset_);
  const int barWidth = screen_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar_);
  bar_->setGeometry(area.right() - barWidth + 1, area.top(), barWidth, area.height());
  bar_->show();
  bar_->raise();
}
