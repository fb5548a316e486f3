/*
 * Hooks floating banners into Qt's accessibility: a factory wraps each banner in an interface that
 * reads title, subtitle and state from it on every query and keeps no copy.
 */
#include "Banners/BannerAccessibility.h"

#include "Banners/FloatingBanner.h"

namespace {
QAccessibleInterface* bannerInterface(const QString& className, QObject* object) {
  // Qt asks with the object's own class name first, then its base classes' names, so a subclass of
  // FloatingBanner still matches here.
  if (className != QLatin1String("FloatingBanner")) return nullptr;
  if (auto* banner = qobject_cast<FloatingBanner*>(object)) return new AccessibleBanner(banner);
  return nullptr;
}
}  // namespace

AccessibleBanner::AccessibleBanner(FloatingBanner* banner) : QAccessibleWidget(banner, QAccessible::AlertMessage) {}

// The cast relies on the constructor, which accepts nothing but a FloatingBanner.
FloatingBanner* AccessibleBanner::banner() const { return static_cast<FloatingBanner*>(widget()); }

QString AccessibleBanner::text(QAccessible::Text t) const {
  switch (t) {
    case QAccessible::Name:
      return banner()->title();
    case QAccessible::Description:
      return banner()->subtitle();
    default:
      return QAccessibleWidget::text(t);
  }
}

QStringList AccessibleBanner::actionNames() const {
  QStringList names = QAccessibleWidget::actionNames();
  const FloatingBanner::State state = banner()->state();
  // Press is listed first, and only in these two states; doAction does not check the state itself.
  if (state == FloatingBanner::State::Entering || state == FloatingBanner::State::Shown)
    names.prepend(QAccessibleActionInterface::pressAction());
  return names;
}

void AccessibleBanner::doAction(const QString& actionName) {
  if (actionName == QAccessibleActionInterface::pressAction())
    banner()->tap();
  else
    QAccessibleWidget::doAction(actionName);
}

void installBannerAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(bannerInterface);
    return true;
  }();
  Q_UNUSED(installed);
}
