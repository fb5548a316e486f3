// What a floating banner tells whoever showed it: that it is about to come
// in, is fully in, is about to go and is gone. A banner stops calling a
// delegate that no longer exists, so a screen may go away before its banner.
#pragma once

#include <memory>

class FloatingBanner;

class BannerDelegate {
 public:
  BannerDelegate() = default;
  // A copy is a delegate of its own, with its own lifetime.
  BannerDelegate(const BannerDelegate&) {}
  BannerDelegate& operator=(const BannerDelegate&) { return *this; }
  virtual ~BannerDelegate() = default;

  virtual void bannerWillAppear(FloatingBanner* banner) = 0;
  virtual void bannerDidAppear(FloatingBanner* banner) = 0;
  virtual void bannerWillDisappear(FloatingBanner* banner) = 0;
  virtual void bannerDidDisappear(FloatingBanner* banner) = 0;

 private:
  friend class FloatingBanner;
  // Banners keep a weak reference to this and skip the calls once it expired.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};
