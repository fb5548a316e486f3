#include "Screens/TabBarAccessible.h"

#include <QToolButton>

#include "Screens/TabBarScreen.h"

namespace {
TabBarScreen* owningTabBar(const QWidget* bar) {
  auto* tabs = bar ? qobject_cast<TabBarScreen*>(bar->parentWidget()) : nullptr;
  return tabs && tabs->tabBar() == bar ? tabs : nullptr;
}

QAccessibleInterface* tabBarFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("QWidget")) {
    auto* bar = qobject_cast<QWidget*>(object);
    if (owningTabBar(bar)) return new TabBarAccessible(bar);
  } else if (className == QLatin1String("QToolButton")) {
    // Asked already while the bar sets a new tab up, before the button
    // joins the bar's group: every button of the bar is a tab.
    auto* tab = qobject_cast<QToolButton*>(object);
    if (tab && owningTabBar(tab->parentWidget())) return new TabAccessible(tab);
  }
  return nullptr;
}
}  // namespace

TabBarAccessible::TabBarAccessible(QWidget* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}

void TabBarAccessible::installFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(tabBarFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

TabAccessible::TabAccessible(QToolButton* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}

QToolButton* TabAccessible::tab() const { return static_cast<QToolButton*>(widget()); }

TabBarScreen* TabAccessible::tabBarScreen() const { return owningTabBar(tab()->parentWidget()); }

QString TabAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Name) {
    const QString name = tab()->accessibleName();
    return name.isEmpty() ? tab()->text() : name;
  }
  return QAccessibleWidget::text(t);
}

QAccessible::State TabAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.selectable = true;
  // The page on show, not the button's highlight, is what is selected.
  const TabBarScreen* tabs = tabBarScreen();
  state.selected = tabs && tabs->selectedIndex() == tabs->indexOfTabButton(tab());
  state.pressed = tab()->isDown();
  return state;
}

QStringList TabAccessible::actionNames() const {
  QStringList names;
  if (tab()->isEnabled()) names << pressAction();
  return names + QAccessibleWidget::actionNames();
}

void TabAccessible::doAction(const QString& actionName) {
  // A client that takes the tab for a checkable button asks for Toggle; it
  // selects the tab too, so no action can move the highlight alone.
  if (actionName == pressAction() || actionName == toggleAction()) {
    if (tab()->isEnabled()) tab()->click();
    return;
  }
  QAccessibleWidget::doAction(actionName);
}
