/*
 * Keeps three things in step: the index in selected_, the page on top of the stack, and the
 * checked button of an exclusive group whose ids are the tab indexes. A click checks a button,
 * whose toggled signal leads to setSelectedIndex() and on to showSelected(), which brings up the
 * page. A call from code enters at setSelectedIndex() and has the button checked at the end. Tabs
 * set before the view loads wait in tabs_ until loadView() builds their buttons.
 */
#include "Screens/TabBarScreen.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Core/Bundle.h"
#include "Screens/TabBarAccessible.h"

TabBarScreen::TabBarScreen(QWidget* parent) : Screen(parent) {
  TabBarAccessible::installFactory();
  setObjectName(QStringLiteral("homeVC"));
}

void TabBarScreen::setTabs(const QList<Tab>& tabs) {
  tabs_ = tabs;
  screens_.clear();
  for (const Tab& tab : tabs) {
    screens_.append(tab.screen);
    tab.screen->setParent(this);
    tab.screen->hide();
  }
  if (isViewLoaded()) loadView();
}

QList<Screen*> TabBarScreen::screens() const { return screens_; }

Screen* TabBarScreen::selectedScreen() const {
  // selected_ starts at 0 even before there are tabs, so the range check makes an empty bar answer
  // null.
  return selected_ >= 0 && selected_ < screens_.size() ? screens_[selected_] : nullptr;
}

void TabBarScreen::loadView() {
  if (!layout()) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("tabContent"));
    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("tabBar"));
    bar_->setAttribute(Qt::WA_StyledBackground);
    bar_->setAccessibleName(tr("Sections"));
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(4, 4, 4, 6);
    row->setSpacing(0);
    buttons_ = new QButtonGroup(this);
    buttons_->setExclusive(true);
    column->addWidget(stack_, 1);
    column->addWidget(bar_);
  }
  // buttons() returns a copy of the group's list, so removing and deleting inside the loop does
  // not disturb it. On the first load the list is empty.
  for (QAbstractButton* b : buttons_->buttons()) {
    buttons_->removeButton(b);
    delete b;
  }
  for (int i = 0; i < tabs_.size(); ++i) {
    const Tab& tab = tabs_[i];
    stack_->addWidget(tab.screen);
    auto* button = new QToolButton(bar_);
    button->setObjectName(QStringLiteral("tab%1").arg(i));
    button->setText(tab.title);
    button->setAccessibleName(tab.title);
    button->setToolTip(tab.title);
    button->setIcon(Bundle::icon(tab.iconName));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    buttons_->addButton(button, i);
    bar_->layout()->addWidget(button);
    // The highlight and the page never part: whatever checks a tab's button
    // also shows its page, with the appearance calls a click gives.
    connect(button, &QAbstractButton::toggled, this, [this, i](bool checked) {
      // The exclusive group also sends toggled(false) for the tab being left, which is ignored
      // here. The index test stops a second round when showSelected() checks the button: with
      // selected_ already 2, button 2 turning on does nothing more.
      if (checked && i != selected_) setSelectedIndex(i);
    });
  }
  restyleBar();
  showSelected();
}

QToolButton* TabBarScreen::tabButton(int index) const {
  return buttons_ ? qobject_cast<QToolButton*>(buttons_->button(index)) : nullptr;
}

int TabBarScreen::indexOfTabButton(const QAbstractButton* button) const {
  // QButtonGroup::id() takes a non-const button but only compares it.
  return buttons_ && button ? buttons_->id(const_cast<QAbstractButton*>(button)) : -1;
}

void TabBarScreen::restyleBar() {
  if (!bar_) return;
  const QColor panel = Bundle::color(QStringLiteral("PanelColor")).value_or(Qt::white);
  const QColor gray = Bundle::color(QStringLiteral("GrayTextColor")).value_or(Qt::gray);
  const QColor accent = Bundle::color(QStringLiteral("ButtonsColor")).value_or(Qt::darkGreen);
  bar_->setStyleSheet(QStringLiteral("#tabBar { background: %1; border-top: 1px solid %4; }"
                                     "QToolButton { border: none; color: %2; font-size: 11px; padding: 2px; }"
                                     "QToolButton:checked { color: %3; font-weight: 600; }")
                          .arg(panel.name(), gray.name(), accent.name(), gray.lighter(150).name()));
}

void TabBarScreen::setSelectedIndex(int index) {
  if (index < 0 || index >= screens_.size()) return;
  // Off screen, only the choice is recorded, and neither page gets appearance calls from here.
  if (!isViewLoaded() || !isOnScreen()) {
    selected_ = index;
    if (isViewLoaded()) showSelected();
    return;
  }
  Screen* old = selectedScreen();
  Screen* next = screens_[index];
  if (old == next) return;
  old->beginAppearance(false, false);
  // Must change before showSelected(), which picks the page and the button from it. Both end calls
  // wait until the pages have been swapped.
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
    if (QToolButton* button = tabButton(selected_)) button->setChecked(true);
  }
  // Going from tab 0 to tab 2 announces both, since each changes state. On the first load shown_
  // is -1, which has no button, so just the new tab is announced.
  if (shown_ != selected_) {
    const int old = shown_;
    shown_ = selected_;
    announceSelected(old);
    announceSelected(selected_);
  }
}

void TabBarScreen::announceSelected(int index) const {
  QToolButton* button = tabButton(index);
  if (!button || !QAccessible::isActive()) return;
  // The button itself only announces its checked state, which the page
  // tab does not report.
  QAccessible::State changed;
  // The event's state marks which flags changed, not their new values, so the tab left and the tab
  // chosen send the same event. The value itself comes from TabAccessible::state(), which reads
  // selected_, so that must be updated before this runs.
  changed.selected = true;
  QAccessibleStateChangeEvent event(button, changed);
  QAccessible::updateAccessibility(&event);
}

QList<Screen*> TabBarScreen::appearanceChildren() const {
  if (Screen* screen = selectedScreen()) return {screen};
  return {};
}
