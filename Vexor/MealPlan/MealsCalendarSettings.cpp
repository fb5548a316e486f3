// The calendar settings panel of the meal calendar: opening and closing it,
// the first weekday and deleting the plan.
#include <QAbstractButton>

#include "MealsCalendar.h"
#include "ViewLayer.h"

void MealsCalendar::settingsButton() {}

void MealsCalendar::closeSettings() {}

void MealsCalendar::startWeekFrom(SegmentedControl* sender) { Q_UNUSED(sender); }

void MealsCalendar::deleteMealPlan() {}

void MealsCalendar::delayHidden() {}

void MealsCalendar::setSettingsAlpha(qreal alpha) { Q_UNUSED(alpha); }

void MealsCalendar::fadeInSettings() {}

void MealsCalendar::fadeOutSettings() {}

void MealsCalendar::setSettingsAndTipsButtons(bool enabled, qreal alpha) {
  settingsButtonOutlet->setEnabled(enabled);
  tipsButtonOutlet->setEnabled(enabled);
  ViewLayer::of(settingsButtonOutlet)->setOpacity(alpha);
  ViewLayer::of(tipsButtonOutlet)->setOpacity(alpha);
}

void MealsCalendar::enableSettingsAndTipsButtons() { setSettingsAndTipsButtons(true, 1.0); }

void MealsCalendar::disableSettingsAndTipsButtons() { setSettingsAndTipsButtons(false, 0.0); }

void MealsCalendar::viewDidLayoutSubviews() {}
