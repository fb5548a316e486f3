// The calendar settings panel of the meal calendar: opening and closing it,
// the first weekday and deleting the plan.
#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QApplication>

#include "AppHandler.h"
#include "Controls/FocusChain.h"
#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "MealsCalendar.h"
#include "Calendar/MonthCalendarView.h"
#include "Controls/SegmentedControl.h"
#include "Core/SettingsStore.h"
#include "Controls/ViewLayer.h"

namespace {

// The fade of the panel and the wait before it is hidden: the same length, so
// the panel goes as its fade ends.
constexpr int kSettingsFadeMs = 600;

const QString kWeekStarterKey = QStringLiteral("WeekStarterKey");

// The panel's outlets are found when the view loads; one that is missing
// later (a call before the load, a widget deleted from under the screen) is
// a programming error.
template <class T>
T* need(const QPointer<T>& outlet, const char* name) {
  if (!outlet) qFatal("MealsCalendar: the outlet \"%s\" is missing", name);
  return outlet.data();
}

bool contains(const QWidget* ancestor, const QWidget* widget) {
  return widget && (widget == ancestor || ancestor->isAncestorOf(widget));
}

}  // namespace

void MealsCalendar::setSettingsAlpha(qreal alpha) {
  ViewLayer::of(need(blurEffect, "blurEffect"))->setOpacity(alpha);
  ViewLayer::of(need(settingsView, "settingsView"))->setOpacity(alpha);
}

void MealsCalendar::fadeInSettings() { setSettingsAlpha(1.0); }

void MealsCalendar::fadeOutSettings() { setSettingsAlpha(0.0); }

void MealsCalendar::fadeSettings(qreal to, void (MealsCalendar::*body)()) {
  // A fade still running is taken over from the alpha it reached.
  if (settingsFade_) settingsFade_->stop();
  const qreal from = ViewLayer::of(need(blurEffect, "blurEffect"))->opacity();
  settingsFade_ = Clock::instance().animate(
      this, kSettingsFadeMs,
      [this, from, to, body](qreal progress) {
        if (progress >= 1.0)
          (this->*body)();
        else
          setSettingsAlpha(from + (to - from) * progress);
      });
}

void MealsCalendar::setSettingsAndTipsButtons(bool enabled, qreal alpha) {
  QAbstractButton* settings = need(settingsButtonOutlet, "settingsButtonOutlet");
  QAbstractButton* tips = need(tipsButtonOutlet, "tipsButtonOutlet");
  settings->setEnabled(enabled);
  tips->setEnabled(enabled);
  ViewLayer::of(settings)->setOpacity(alpha);
  ViewLayer::of(tips)->setOpacity(alpha);
}

void MealsCalendar::enableSettingsAndTipsButtons() { setSettingsAndTipsButtons(true, 1.0); }

void MealsCalendar::disableSettingsAndTipsButtons() { setSettingsAndTipsButtons(false, 0.0); }

void MealsCalendar::settingsButton() {
  QWidget* panel = need(settingsView, "settingsView");
  // A hide still pending from an earlier close would take the panel away again.
  if (settingsHideTimer_) settingsHideTimer_->invalidate();
  need(blurEffect, "blurEffect")->show();
  panel->show();
  fadeSettings(1.0, &MealsCalendar::fadeInSettings);
  disableSettingsAndTipsButtons();
  // The disabled settings button had the keyboard; the panel takes it over.
  if (QWidget* first = FocusChain::firstControlOf(panel)) first->setFocus(Qt::OtherFocusReason);
}

void MealsCalendar::closeSettings() {
  MonthCalendarView* calendar = need(calendarView, "calendarView");
  fadeSettings(0.0, &MealsCalendar::fadeOutSettings);
  // A second close restarts the wait, so the panel still goes as its fade ends.
  if (settingsHideTimer_) settingsHideTimer_->invalidate();
  settingsHideTimer_ = Clock::instance().after(kSettingsFadeMs, this, [this] { delayHidden(); });
  // The reload asks for the configuration again: a new first weekday shows here.
  const QDateTime now = Clock::instance().now();
  calendar->selectDates(now, now, true, false);
  calendar->scrollToDate(now, true, true, std::nullopt, 0, {});
  calendar->reloadData();
}

void MealsCalendar::delayHidden() {
  QWidget* panel = need(settingsView, "settingsView");
  const bool hadFocus = contains(panel, QApplication::focusWidget());
  need(blurEffect, "blurEffect")->hide();
  panel->hide();
  enableSettingsAndTipsButtons();
  if (hadFocus) settingsButtonOutlet->setFocus(Qt::OtherFocusReason);
}

void MealsCalendar::startWeekFrom(SegmentedControl* sender) {
  if (!sender) qFatal("MealsCalendar: startWeekFrom has no week-start control as its sender");
  SettingsStore::standard().setInteger(kWeekStarterKey, sender->selectedSegmentIndex());
  AppHandler& app = AppHandler::shared();
  // Segment 0 is Monday (weekday 2), segment 1 Sunday (weekday 1).
  switch (need(startWeekFromOutlet, "startWeekFromOutlet")->selectedSegmentIndex()) {
    case 0:
      app.StartWeekFrom = 2;
      app.saveStartWeekFrom();
      break;
    case 1:
      app.StartWeekFrom = 1;
      app.saveStartWeekFrom();
      break;
    default:
      break;
  }
}

void MealsCalendar::deleteMealPlan() {
  const QString identifier = Bundle::identifier();
  if (identifier.isEmpty()) qFatal("MealsCalendar: the app bundle has no identifier, so its settings cannot be removed");
  SettingsStore& store = SettingsStore::standard();
  store.removeDomain();
  store.synchronize();
  Console::print(QString::number(store.keys().size()));
  AppHandler::resetState();
}

void MealsCalendar::viewDidLayoutSubviews() {
  QWidget* blur = need(blurEffect, "blurEffect");
  QWidget* panel = need(settingsView, "settingsView");
  blur->setGeometry(rect());
  blur->raise();
  QRect frame = panel->geometry();
  frame.moveCenter(rect().center());
  panel->setGeometry(frame);
  panel->raise();
}
