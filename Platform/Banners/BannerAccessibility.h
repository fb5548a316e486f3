// What a screen reader hears of a floating banner: an alert with the
// banner's title as its name and its subtitle as its description, which a
// press taps. The banner announces itself with an alert event as it comes in.
#pragma once

#include <QAccessibleWidget>

class FloatingBanner;

class AccessibleBanner : public QAccessibleWidget {
 public:
  explicit AccessibleBanner(FloatingBanner* banner);

  QString text(QAccessible::Text t) const override;
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;

 private:
  FloatingBanner* banner() const;
};

// Installs the factory that makes these interfaces; once per process, later
// calls do nothing. Every banner calls it when it is made.
void installBannerAccessibility();
