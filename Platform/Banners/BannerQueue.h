// A line of floating banners that keeps at most one of them on screen. A
// banner added at the back waits until every banner before it is gone; one
// added at the front is the next to come in. Nothing added is dropped.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "Banners/BannerShowOptions.h"

class FloatingBanner;

class BannerQueue : public QObject {
  Q_OBJECT
 public:
  // The queue banners join when they name none.
  static BannerQueue& defaultQueue();

  explicit BannerQueue(QObject* parent = nullptr);
  ~BannerQueue() override;

  // The banner on screen, if any, then the waiting ones in their turn.
  QList<FloatingBanner*> banners() const;
  int count() const { return int(banners().size()); }
  FloatingBanner* displayedBanner() const { return displayed_; }

  // Deletes every banner in the queue at once, without their delegates
  // hearing of it (a fresh start, as when the app's windows are given up).
  void removeAll();

 private:
  friend class FloatingBanner;
  void add(FloatingBanner* banner, BannerQueuePosition position);
  // A waiting banner leaves the line, or the one on screen has gone.
  void remove(FloatingBanner* banner);
  // Called while the banner is being destroyed.
  void forget(FloatingBanner* banner);
  void showNext();

  QPointer<FloatingBanner> displayed_;
  QList<QPointer<FloatingBanner>> waiting_;
  bool showing_ = false;
};
