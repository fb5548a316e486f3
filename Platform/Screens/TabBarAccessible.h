// What a screen reader sees of the home tab bar: a list of page tabs, the
// tab whose page is shown reported as selected. A tab's press switches the
// page exactly as a click does. The factory is installed once per process
// by the first tab bar made.
#pragma once

#include <QAccessibleWidget>

class QToolButton;
class TabBarScreen;

class TabBarAccessible : public QAccessibleWidget {
 public:
  explicit TabBarAccessible(QWidget* bar);

  // Safe to call from every constructor: only the first call installs.
  static void installFactory();
};

class TabAccessible : public QAccessibleWidget {
 public:
  explicit TabAccessible(QToolButton* tab);

  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;

 private:
  QToolButton* tab() const;
  TabBarScreen* tabBarScreen() const;
};
