// The home tab bar: a row of tabs at the bottom, one screen per tab shown
// above it. Tab screens load when first shown and get their appear and
// disappear calls as the selection changes.
#pragma once

#include <QList>

#include "Screens/Screen.h"

class QAbstractButton;
class QButtonGroup;
class QStackedWidget;
class QToolButton;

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
  // The bar along the bottom and its button for each tab. A tab button
  // that becomes checked, however it happens (a click, a key, a screen
  // reader), selects its tab.
  QWidget* tabBar() const { return bar_; }
  QToolButton* tabButton(int index) const;
  // The tab a button of the bar stands for, or -1.
  int indexOfTabButton(const QAbstractButton* button) const;

 protected:
  void loadView() override;
  QList<Screen*> appearanceChildren() const override;

 private:
  void showSelected();
  void announceSelected(int index) const;

  QList<Screen*> screens_;
  QList<Tab> tabs_;
  int selected_ = 0;
  // The tab whose page the bar last showed, so that a screen reader hears
  // of each change once.
  int shown_ = -1;
  void restyleBar();

  QStackedWidget* stack_ = nullptr;
  QWidget* bar_ = nullptr;
  QButtonGroup* buttons_ = nullptr;
};
