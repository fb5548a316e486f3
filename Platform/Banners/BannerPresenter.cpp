#include "Banners/BannerPresenter.h"

#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QEvent>
#include <QWidget>
#include <algorithm>

#include "Core/Clock.h"

BannerPresenter::BannerPresenter(QWidget* banner) : QObject(banner), banner_(banner) { hostChanged(); }

void BannerPresenter::hostChanged() {
  QWidget* host = banner_->parentWidget();
  if (host == host_) return;
  if (host_) host_->removeEventFilter(this);
  host_ = host;
  if (host_) host_->installEventFilter(this);
  if (!onHost_ || !host_) return;
  // Moving a widget to another parent hides it; a banner that is out stays out.
  place();
  banner_->show();
  banner_->raise();
}

bool BannerPresenter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_ && event->type() == QEvent::Resize && onHost_) place();
  return QObject::eventFilter(watched, event);
}

QRect BannerPresenter::geometryAt(qreal progress) const {
  if (!host_) return banner_->geometry();
  const int width = std::max(1, host_->width() - insets_.left() - insets_.right());
  int height = banner_->heightForWidth(width);
  if (height <= 0) height = banner_->sizeHint().height();
  const bool bottom = position_ == BannerPosition::Bottom;
  const int rest = bottom ? host_->height() - insets_.bottom() - height : insets_.top();
  const int hidden = bottom ? host_->height() + overhang_.top() + 1 : -height - overhang_.bottom() - 1;
  const int y = int(std::lround(hidden + (rest - hidden) * progress));
  return QRect(insets_.left(), y, width, height);
}

QRect BannerPresenter::restingGeometry() const { return geometryAt(1.0); }
QRect BannerPresenter::hiddenGeometry() const { return geometryAt(0.0); }

void BannerPresenter::place() {
  if (host_) banner_->setGeometry(geometryAt(progress_));
}

void BannerPresenter::slideIn(std::function<void()> done) {
  onHost_ = true;
  progress_ = 0;
  place();
  banner_->show();
  banner_->raise();
  run(kEnterMs, 0.0, 1.0, true, std::move(done));
}

void BannerPresenter::slideOut(std::function<void()> done) {
  const qreal from = progress_;
  auto finish = [this, done = std::move(done)]() {
    onHost_ = false;
    banner_->hide();
    if (done) done();
  };
  // Leaving from halfway in takes half as long, at the same speed.
  run(int(std::lround(kLeaveMs * from)), from, 0.0, false, std::move(finish));
}

void BannerPresenter::run(int ms, qreal from, qreal to, bool entering, std::function<void()> done) {
  const quint64 id = ++run_;
  if (animation_) animation_->stop();
  // The motion ends by the clock's timer, so "fully in" is exactly ms after
  // the start whatever frames the animation got; the animation only draws it.
  auto finish = [this, id, to, done]() {
    if (id != run_) return;
    ++run_;
    if (animation_) animation_->stop();
    progress_ = to;
    place();
    if (done) done();
  };
  if (ms > 0) {
    const QEasingCurve curve(entering ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    animation_ = Clock::instance().animate(this, ms, [this, id, from, to, curve](qreal t) {
      if (id != run_) return;
      progress_ = from + (to - from) * curve.valueForProgress(t);
      place();
    });
  }
  // Even a motion of no length ends on the next turn, so callers never re-enter.
  Clock::instance().after(std::max(0, ms), this, std::move(finish));
}
