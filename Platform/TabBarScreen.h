// The home tab bar: a row of tabs at the bottom, one screen per tab shown
// above it. Tab screens load when first shown and get their appear and
// disappear calls as the selection changes.
#pragma once

#include <QList>

#include "Screen.h"

class QStackedWidget;
class QTabBar;

class TabBarScreen : public Screen {
  Q_OBJECT
 public:
  struct Tab {
    Screen* screen;
    QString title;
    QString iconName;
  };

  explicit TabBarScreen(QWidget* parent = nullptr);

  void setTabs(const QList<Tab>& tabs);
  QList<Screen*> screens() const;
  int count() const { return int(screens_.size()); }
  int selectedIndex() const { return selected_; }
  void setSelectedIndex(int index);
  Screen* selectedScreen() const;
  QTabBar* tabBar() const { return bar_; }

 protected:
  void loadView() override;
  QList<Screen*> appearanceChildren() const override;

 private:
  void showSelected();

  QList<Screen*> screens_;
  QList<Tab> tabs_;
  int selected_ = 0;
  QStackedWidget* stack_ = nullptr;
  QTabBar* bar_ = nullptr;
};
