// The meal calendar tab: the 60-day plan on a paged month calendar, with the
// plan days marked, today's look, and the day panel (portions and meal
// picture) for today or the date the user picks. It also hosts the calendar
// settings panel and grants the first-meal and plan-week awards.
//
// Its members are spread over several files: MealsCalendar.cpp (load, the
// calendar's callbacks and cell looks), MealsCalendarDayPanel.cpp (the day
// panel), MealsCalendarPortions.cpp (the portion calculators),
// MealsCalendarSettings.cpp (the settings panel) and MealsCalendarAwards.cpp
// (the awards).
#pragma once

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <memory>

#include "AwardBannerDelegate.h"
#include "Calendar/CalendarDataSource.h"
#include "Calendar/CalendarDelegate.h"
#include "Female.h"
#include "Male.h"
#include "PortionCalculator.h"
#include "Screens/Screen.h"

class ClockTimer;
class DateCell;
class MonthCalendarView;
class QAbstractAnimation;
class QAbstractButton;
class QLabel;
class SegmentedControl;

namespace Ui {
class MealsCalendar;
class CalendarSettings;
}  // namespace Ui

class MealsCalendar : public Screen,
                      public CalendarDataSource,
                      public CalendarDelegate,
                      public AwardBannerDelegate {
  Q_OBJECT
 public:
  explicit MealsCalendar(QWidget* parent = nullptr);
  ~MealsCalendar() override;

  // "UpdateAllCalendarData": today selected, scrolled to and reloaded, then
  // the plan-week awards.
  void updateCalendarData();

  // The calendar's data source and delegate.
  CalendarConfiguration configureCalendar(MonthCalendarView* calendar) override;
  CalendarDayCell* cellForDate(MonthCalendarView* calendar, const QDateTime& date, const CalendarCellState& state,
                               const CalendarIndexPath& indexPath) override;
  void willDisplayCell(MonthCalendarView* calendar, CalendarDayCell* cell, const QDateTime& date,
                       const CalendarCellState& state, const CalendarIndexPath& indexPath) override;
  void didSelectDate(MonthCalendarView* calendar, const QDateTime& date, CalendarDayCell* cell,
                     const CalendarCellState& state, const CalendarIndexPath& indexPath) override;
  void didDeselectDate(MonthCalendarView* calendar, const QDateTime& date, CalendarDayCell* cell,
                       const CalendarCellState& state, const CalendarIndexPath& indexPath) override;
  CalendarMonthHeader* headerForDateRange(MonthCalendarView* calendar, const QDateTime& start, const QDateTime& end,
                                          const CalendarIndexPath& indexPath) override;
  std::optional<MonthSize> monthSizes(MonthCalendarView* calendar) override;

  // The day number and the three looks of a day cell, from its state.
  void restyleCell(CalendarDayCell* cell, const CalendarCellState& state);
  // The three looks of a day cell, from its state.
  void configureCellVisibility(DateCell* cell, const CalendarCellState& state);
  void configureCellSelection(DateCell* cell, const CalendarCellState& state);
  void configureDietDayMark(DateCell* cell, const CalendarCellState& state);

  // The day panel: shown with the plan day of date, hidden for any other date.
  void showMealsForDate(const QDateTime& date, const CalendarCellState& cellState);
  void fillFoodNames(const QString& carbKey);
  void fillFoodNamesGendered(const QString& carbKey);
  void setMealLabelsHidden(bool hidden);

  // The portion calculators for a stage 0..9: A for days 1, 2, 4 and 5 of a
  // cycle, B (Alt) for days 3 and 6. Without a known gender and unit they
  // leave the gram labels as they are.
  void fillPortionLabels(double stage);
  void fillPortionLabelsAlt(double stage);

  // The settings panel.
  void settingsButton();
  void closeSettings();
  void startWeekFrom(SegmentedControl* sender);
  void deleteMealPlan();
  void delayHidden();
  void setSettingsAlpha(qreal alpha);
  void fadeInSettings();
  void fadeOutSettings();
  void setSettingsAndTipsButtons(bool enabled, qreal alpha);
  void enableSettingsAndTipsButtons();
  void disableSettingsAndTipsButtons();

  // The first-meal award and the plan-week awards.
  void updateMeals();
  void bannerFirstMeal();
  void checkCalendarAwards();
  void openHomeScreen();
  void onFirstMealBannerTap();
  void onCalendarBannerTap();

  // What the screen read when it was made and loaded.
  QDateTime zeroDate() const { return zeroDate_; }
  const QHash<QString, QString>& calendarDataSource() const { return calendarDataSource_; }
  const Female& femaleMeal() const { return femaleMeal_; }
  const Male& maleMeal() const { return maleMeal_; }

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // The settings panel, owned by the screen and added to its view by the
  // screen itself (CalendarSettings.ui).
  QPointer<QWidget> settingsView;
  QPointer<QWidget> blurEffect;
  QPointer<QAbstractButton> settingsButtonOutlet;
  QPointer<QAbstractButton> tipsButtonOutlet;
  QPointer<SegmentedControl> startWeekFromOutlet;
  QPointer<QWidget> blueBackground;
  QPointer<QAbstractButton> deleteMealPlanOutlet;
  QPointer<MonthCalendarView> calendarView;
  QPointer<QWidget> niceImageView;
  QPointer<QLabel> niceImage;
  QPointer<QLabel> descriptionLabel;
  QPointer<QLabel> grCarbsLabel;
  QPointer<QLabel> grChickenLabel;
  QPointer<QLabel> grFishLabel;
  QPointer<QLabel> grVeggiesLabel;
  QPointer<QLabel> carbsLabel;
  QPointer<QLabel> chickenLabel;
  QPointer<QLabel> fishLabel;
  QPointer<QLabel> veggiesLabel;

 private:
  template <class Record>
  void writePortions(Record& record, PortionCalculator::Rule rule, PortionCalculator::Sex sex, double stage);
  void fillPortions(PortionCalculator::Rule rule, double stage);
  void setCellShadow(DateCell* cell, bool on);
  // Fades the blur and the panel from where they are to alpha to over the
  // fade's length; body sets the end value exactly.
  void fadeSettings(qreal to, void (MealsCalendar::*body)());

  // ZeroDate and Weight at creation. Without a stored start the range ends
  // ten years from now; without a start weight the portions cannot be
  // worked out and the gram labels show a dash (the weight is NaN).
  const QDateTime zeroDate_;
  Female femaleMeal_;
  Male maleMeal_;
  // Plan-date text of each plan day that has one -> its number "1".."60".
  QHash<QString, QString> calendarDataSource_;

  const QString bannerTitle;
  const QString bannerSubtitleFirstMeal;
  const QString bannerSubtitle1week;
  const QString bannerSubtitle2week;
  const QString bannerSubtitle3week;
  const QString bannerSubtitle4week;
  const QString bannerSubtitle5week;
  const QString bannerSubtitle6week;
  const QString bannerSubtitle7week;
  const QString bannerSubtitle8week;

  // The panel's running fade and the hide a close scheduled: opening or
  // closing again takes over from both.
  QPointer<QAbstractAnimation> settingsFade_;
  QPointer<ClockTimer> settingsHideTimer_;

  std::unique_ptr<Ui::MealsCalendar> ui;
  std::unique_ptr<Ui::CalendarSettings> settingsUi;
};
