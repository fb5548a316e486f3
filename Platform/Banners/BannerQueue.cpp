#include "Banners/BannerQueue.h"

#include "Core/Clock.h"
#include "Banners/FloatingBanner.h"

BannerQueue& BannerQueue::defaultQueue() {
  static BannerQueue* queue = new BannerQueue;  // lives for the process
  return *queue;
}

BannerQueue::BannerQueue(QObject* parent) : QObject(parent) {}

BannerQueue::~BannerQueue() {
  // Waiting banners belong to their queue; the one on screen finishes alone.
  const auto waiting = waiting_;
  waiting_.clear();
  for (const auto& banner : waiting) {
    if (!banner) continue;
    banner->queue_ = nullptr;
    delete banner.data();
  }
  if (displayed_) displayed_->queue_ = nullptr;
}

QList<FloatingBanner*> BannerQueue::banners() const {
  QList<FloatingBanner*> all;
  if (displayed_) all.append(displayed_);
  for (const auto& banner : waiting_)
    if (banner) all.append(banner);
  return all;
}

void BannerQueue::add(FloatingBanner* banner, BannerQueuePosition position) {
  if (position == BannerQueuePosition::Front)
    waiting_.prepend(banner);
  else
    waiting_.append(banner);
  showNext();
}

void BannerQueue::remove(FloatingBanner* banner) {
  if (displayed_ == banner) {
    displayed_ = nullptr;
    showNext();
    return;
  }
  waiting_.removeIf([banner](const QPointer<FloatingBanner>& b) { return !b || b == banner; });
}

void BannerQueue::forget(FloatingBanner* banner) {
  waiting_.removeIf([banner](const QPointer<FloatingBanner>& b) { return !b || b.data() == banner; });
  if (displayed_.data() != banner) return;
  displayed_ = nullptr;
  // The banner went with its host; whatever is being torn down around it
  // settles before the next one picks a host.
  Clock::instance().async(this, [this]() { showNext(); });
}

void BannerQueue::showNext() {
  // A banner's delegate may add or dismiss banners while one comes in.
  if (showing_) return;
  showing_ = true;
  while (!displayed_ && !waiting_.isEmpty()) {
    QPointer<FloatingBanner> next = waiting_.takeFirst();
    if (!next) continue;
    displayed_ = next;
    if (!next->appear() && displayed_ == next) displayed_ = nullptr;
  }
  showing_ = false;
}

void BannerQueue::removeAll() {
  const QList<FloatingBanner*> all = banners();
  waiting_.clear();
  displayed_ = nullptr;
  for (FloatingBanner* banner : all) {
    banner->queue_ = nullptr;
    delete banner;
  }
}
