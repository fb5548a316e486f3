/*
 * Keeps a tab bar and a stack of screens in step with one selected index. setTabs stores the tabs
 * and hides their screens; loadView builds the two widgets once and fills them from the stored
 * tabs. A click on the bar and a call from outside both go through setSelectedIndex, and
 * showSelected then brings stack and bar to the index.
 */
#include "TabBarScreen.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "Bundle.h"

TabBarScreen::TabBarScreen(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("homeVC")); }

void TabBarScreen::setTabs(const QList<Tab>& tabs) {
  tabs_ = tabs;
  screens_.clear();
  for (const Tab& tab : tabs) {
    screens_.append(tab.screen);
    tab.screen->setParent(this);
    tab.screen->hide();
  }
  // Before the view is loaded the tabs are just stored, and loadView picks them up later.
  if (isViewLoaded()) loadView();
}

QList<Screen*> TabBarScreen::screens() const { return screens_; }

Screen* TabBarScreen::selectedScreen() const {
  return selected_ >= 0 && selected_ < screens_.size() ? screens_[selected_] : nullptr;
}

void TabBarScreen::loadView() {
  // An existing layout means the widgets are built, so a repeat call from setTabs goes straight to
  // refilling the bar.
  if (!layout()) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("tabContent"));
    bar_ = new QTabBar(this);
    bar_->setObjectName(QStringLiteral("tabBar"));
    bar_->setExpanding(true);
    bar_->setDrawBase(false);
    bar_->setDocumentMode(true);
    bar_->setIconSize(QSize(24, 24));
    bar_->setAccessibleName(tr("Sections"));
    column->addWidget(stack_, 1);
    column->addWidget(bar_);
    connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
      if (index != selected_) setSelectedIndex(index);
    });
  }
  // Removing and adding tabs moves the bar's current index; with its signals blocked, that cannot
  // change selected_.
  const QSignalBlocker block(bar_);
  while (bar_->count() > 0) bar_->removeTab(0);
  for (const Tab& tab : tabs_) {
    stack_->addWidget(tab.screen);
    const int index = bar_->addTab(Bundle::icon(tab.iconName), tab.title);
    bar_->setTabToolTip(index, tab.title);
  }
  showSelected();
}

void TabBarScreen::setSelectedIndex(int index) {
  if (index < 0 || index >= screens_.size()) return;
  // Off screen there is no appearance to report, so the index changes without any begin or end
  // calls.
  if (!isViewLoaded() || !isOnScreen()) {
    selected_ = index;
    if (isViewLoaded()) showSelected();
    return;
  }
  Screen* old = selectedScreen();
  Screen* next = screens_[index];
  if (old == next) return;
  old->beginAppearance(false, false);
  selected_ = index;
  next->beginAppearance(true, false);
  showSelected();
  old->endAppearance();
  next->endAppearance();
}

void TabBarScreen::showSelected() {
  if (!stack_) return;
  if (Screen* screen = selectedScreen()) {
    stack_->setCurrentWidget(screen);
    const QSignalBlocker block(bar_);
    bar_->setCurrentIndex(selected_);
  }
}

QList<Screen*> TabBarScreen::appearanceChildren() const {
  if (Screen* screen = selectedScreen()) return {screen};
  return {};
}
