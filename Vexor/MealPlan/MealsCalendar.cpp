/*
 * Loads the meal calendar screen and answers the calendar view's requests for its date range, day
 * cells and month headers. Loading binds the widgets of two forms, then indexes the plan days by
 * their date text; each cell looks its date up there to decide on its dot. A cell's look is
 * settled in two stages: cellForDate decides whether it carries today's marker, and the later
 * restyling on display, selection and deselection reads that marker to choose the colours. The
 * plan's settings come from the shared AppHandler.
 */
#include "MealsCalendar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <cmath>
#include <limits>

#include "AppHandler.h"
#include "Core/Bundle.h"
#include "Calendar/CalendarDayMark.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "DateCell.h"
#include "DateHeader.h"
#include "DesignableView.h"
#include "Core/Device.h"
#include "Calendar/MonthCalendarView.h"
#include "NoteSegue.h"
#include "Core/NotificationCenter.h"
#include "NotificationNames.h"
#include "PlanDate.h"
#include "Controls/SegmentedControl.h"
#include "Core/SettingsStore.h"
#include "Controls/ViewLayer.h"
#include "ui_CalendarSettings.h"
#include "ui_MealsCalendar.h"

namespace {

// Whatever is dequeued under these identifiers has to be a DateCell and a DateHeader respectively;
// the callbacks end the program otherwise.
const QString kDateCellIdentifier = QStringLiteral("dateCell");
const QString kDateHeaderIdentifier = QStringLiteral("DateHeader");

// The plan's start: without one (between a deletion and the next plan) the
// calendar still spans ten years from now, so it stays usable.
QDateTime storedZeroDate() {
  const auto& zero = AppHandler::shared().ZeroDate;
  return zero && zero->isValid() ? *zero : Clock::instance().now();
}

// The start weight the portions follow. None stored reads as 0.0, and a
// weight text that was no number leaves none at all: either way there is no
// weight to compute from, and NaN makes every portion "no grams".
double storedStartWeight() {
  const auto& weight = AppHandler::shared().Weight;
  if (weight && std::isfinite(*weight) && *weight > 0) return *weight;
  return std::numeric_limits<double>::quiet_NaN();
}

// Compares calendar days in local time, not elapsed hours: 23:50 and 00:10 twenty minutes later
// are different days.
bool isToday(const QDateTime& date, const QDateTime& now) {
  return date.toLocalTime().date() == now.toLocalTime().date();
}

// A missing colour asset gives the platform's default text colour.
void setTextColor(QLabel* label, const std::optional<QColor>& color) {
  const QColor wanted = color.value_or(QApplication::palette(label).color(QPalette::WindowText));
  // Cells are restyled often, so a label that already has the colour is left alone and its palette
  // is not set again.
  if (label->palette().color(QPalette::WindowText) == wanted) return;
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, wanted);
  label->setPalette(palette);
}

// A missing asset gives an invalid QColor here, not a fallback colour as in setTextColor.
QColor optionalColor(const char* name) { return Bundle::color(QString::fromLatin1(name)).value_or(QColor()); }

// "LLLL yyyy": the stand-alone month name in the desktop's language and the year.
QString monthTitleText(const QDateTime& start) {
  const QDate day = start.toLocalTime().date();
  // The year is padded to four digits, so 987 would read "0987".
  return QLocale().standaloneMonthName(day.month(), QLocale::LongFormat) + QLatin1Char(' ') +
         QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0'));
}

}  // namespace

// The plan start and the start weight are read once, here. Both the female and the male record are
// made with the same weight, whatever the user's gender.
MealsCalendar::MealsCalendar(QWidget* parent)
    : Screen(parent),
      zeroDate_(storedZeroDate()),
      femaleMeal_(storedStartWeight()),
      maleMeal_(storedStartWeight()),
      bannerTitle(Bundle::localized(QStringLiteral("BannerTitle"))),
      bannerSubtitleFirstMeal(Bundle::localized(QStringLiteral("CompletedAwardDescription2"))),
      bannerSubtitle1week(Bundle::localized(QStringLiteral("CompletedAwardDescription4"))),
      bannerSubtitle2week(Bundle::localized(QStringLiteral("CompletedAwardDescription5"))),
      bannerSubtitle3week(Bundle::localized(QStringLiteral("CompletedAwardDescription6"))),
      bannerSubtitle4week(Bundle::localized(QStringLiteral("CompletedAwardDescription7"))),
      bannerSubtitle5week(Bundle::localized(QStringLiteral("CompletedAwardDescription8"))),
      bannerSubtitle6week(Bundle::localized(QStringLiteral("CompletedAwardDescription9"))),
      bannerSubtitle7week(Bundle::localized(QStringLiteral("CompletedAwardDescription10"))),
      bannerSubtitle8week(Bundle::localized(QStringLiteral("CompletedAwardDescription11"))) {
  setObjectName(QStringLiteral("MealsCalendar"));
}

MealsCalendar::~MealsCalendar() = default;

void MealsCalendar::loadView() {
  // The banner texts above loaded the string tables the generated code reads.
  ui = std::make_unique<Ui::MealsCalendar>();
  ui->setupUi(this);
  auto* panel = new DesignableView(this);
  settingsUi = std::make_unique<Ui::CalendarSettings>();
  settingsUi->setupUi(panel);

  // Both forms have to be set up before this point, because the outlets include widgets of the
  // settings panel as well as of the screen itself.
  settingsView = outlet<QWidget>("settingsView");
  blurEffect = outlet<QWidget>("blurEffect");
  settingsButtonOutlet = outlet<QAbstractButton>("settingsButtonOutlet");
  tipsButtonOutlet = outlet<QAbstractButton>("tipsButtonOutlet");
  startWeekFromOutlet = outlet<SegmentedControl>("startWeekFromOutlet");
  blueBackground = outlet<QWidget>("blueBackground");
  deleteMealPlanOutlet = outlet<QAbstractButton>("deleteMealPlanOutlet");
  calendarView = outlet<MonthCalendarView>("calendarView");
  niceImageView = outlet<QWidget>("niceImageView");
  niceImage = outlet<QLabel>("niceImage");
  descriptionLabel = outlet<QLabel>("descriptionLabel");
  grCarbsLabel = outlet<QLabel>("grCarbsLabel");
  grChickenLabel = outlet<QLabel>("grChickenLabel");
  grFishLabel = outlet<QLabel>("grFishLabel");
  grVeggiesLabel = outlet<QLabel>("grVeggiesLabel");
  carbsLabel = outlet<QLabel>("carbsLabel");
  chickenLabel = outlet<QLabel>("chickenLabel");
  fishLabel = outlet<QLabel>("fishLabel");
  veggiesLabel = outlet<QLabel>("veggiesLabel");

  calendarView->setDataSource(this);
  calendarView->setDelegate(this);

  // The actions. The tips button leads to the tips list, as the storyboard of the device has it.
  connect(tipsButtonOutlet, &QAbstractButton::clicked, this, [this] { NoteSegue::showTips(this); });
  connect(settingsButtonOutlet, &QAbstractButton::clicked, this, [this] { settingsButton(); });
  connect(outlet<QAbstractButton>("closeSettingsButton"), &QAbstractButton::clicked, this,
          [this] { closeSettings(); });
  connect(startWeekFromOutlet, &SegmentedControl::valueChanged, this, [this] { startWeekFrom(startWeekFromOutlet); });
  connect(deleteMealPlanOutlet, &QAbstractButton::clicked, this, [this] { deleteMealPlan(); });
}

void MealsCalendar::viewDidLoad() {
  Screen::viewDidLoad();
  AppHandler& app = AppHandler::shared();
  // Loading this screen is what records that a meal plan exists.
  app.MealPlanCreated = QStringLiteral("Yes");
  app.saveMealPlanCreated();
  setSettingsAndTipsButtons(true, 1.0);
  NotificationCenter::defaultCenter().addObserver(NotificationNames::updateAllCalendarDataName, this,
                                                  [this] { updateCalendarData(); });
  // A count of 1 means the first-meal award may still be due; updateMeals waits 2.2 seconds before
  // the banner is tried.
  if (app.CountMeals == 1) updateMeals();
  // Shown as Monday until chosen; the store keeps its 0.
  if (app.StartWeekFrom == 0) app.StartWeekFrom = 2;
  // The segment is set only from a stored choice; without one it stays as the form made it.
  SettingsStore& store = SettingsStore::standard();
  if (store.contains(QStringLiteral("WeekStarterKey")))
    startWeekFromOutlet->setSelectedSegmentIndex(int(store.integer(QStringLiteral("WeekStarterKey"))));
  // Limits the rounding to the two corners on the right edge.
  ViewLayer::of(blueBackground)->setMaskedCorners(ViewLayer::MaxXMinY | ViewLayer::MaxXMaxY);
  // The blur and the panel start both hidden and at opacity 0, so that the first opening fades in
  // from nothing instead of appearing at full strength.
  blurEffect->hide();
  ViewLayer::of(blurEffect)->setOpacity(0.0);
  settingsView->hide();
  ViewLayer::of(settingsView)->setOpacity(0.0);

  calendarView->setScrollDirection(Qt::Horizontal);
  calendarView->setScrollingMode(MonthCalendarView::ScrollingMode::StopAtEachCalendarFrame);
  calendarView->setShowsHorizontalScrollIndicator(false);

  // A plan day without a text (never written, or lost) is simply not marked.
  calendarDataSource_.clear();
  // Plan days count from 1. The date text is the key, so if days 3 and 4 both held "2020-01-01",
  // the later insert would win and the entry would read "4".
  for (int n = 1; n <= AppHandler::kPlanDays; ++n)
    if (const auto& text = app.day(n)) calendarDataSource_.insert(*text, QString::number(n));

  calendarView->scrollToDate(Clock::instance().now(), true, true, std::nullopt, 0, {});
  // The reload has to follow the filling of calendarDataSource_, since the cells take their
  // plan-day dots from it.
  calendarView->reloadData();
}

void MealsCalendar::viewWillAppear(bool animated) {
  Screen::viewWillAppear(animated);
  // Checked on each appearance and not just on loading, so an award day reached while the screen
  // already existed is noticed on the next visit. An award already granted is not shown again.
  checkCalendarAwards();
}

void MealsCalendar::updateCalendarData() {
  Console::print(QStringLiteral("Update data"));
  // One reading of the clock serves both the selection and the scrolling, so the two cannot fall
  // on different days around midnight.
  const QDateTime now = Clock::instance().now();
  calendarView->selectDates(now, now, true, false);
  calendarView->scrollToDate(now, true, true, std::nullopt, 0, {});
  calendarView->reloadData();
  checkCalendarAwards();
}

// ---- the calendar's configuration and callbacks --------------------------------------------

CalendarConfiguration MealsCalendar::configureCalendar(MonthCalendarView* calendar) {
  const QString startText = QStringLiteral("2020-01-01");
  const auto start = planDateFromText(startText);
  if (!start) qFatal("MealsCalendar: the calendar's start date \"%s\" does not parse", qPrintable(startText));
  // The end passes through plan-date text and back, so both ends of the range come from the same
  // parser. A plan started on 2024-03-05 gives a range up to 2034-03-05.
  const QString endText = planDateText(zeroDate_.addYears(10));
  const auto end = planDateFromText(endText);
  if (!end) qFatal("MealsCalendar: the calendar's end date \"%s\" does not parse", qPrintable(endText));
  const qint64 startWeek = AppHandler::shared().StartWeekFrom;
  calendar->scrollToDate(Clock::instance().now(), true, true, std::nullopt, 0, {});

  CalendarConfiguration configuration;
  configuration.startDate = *start;
  configuration.endDate = *end;
  // Six rows hold the longest case: a 31-day month that begins in the last column puts 1 day in
  // the first row, 28 in the next four and 2 in the sixth.
  configuration.numberOfRows = 6;
  configuration.calendar = QCalendar();
  // Days of the neighbouring months fill the gaps before and after a month. They get cells too,
  // which configureCellVisibility then blanks.
  configuration.inDates = CalendarConfiguration::InDates::ForAllMonths;
  configuration.outDates = CalendarConfiguration::OutDates::TillEndOfRow;
  // 0 after a deletion: no first weekday, the locale's applies.
  configuration.firstDayOfWeek = CalendarConfiguration::weekdayFromNumber(startWeek);
  return configuration;
}

CalendarDayCell* MealsCalendar::cellForDate(MonthCalendarView* calendar, const QDateTime& date,
                                            const CalendarCellState& state, const CalendarIndexPath& indexPath) {
  // The cell may be a reused one that still shows another date's look, including its today marker.
  // The three configure calls can therefore read an outdated marker; the branch below sets the
  // marker and the colours for this date in either case.
  auto* cell = qobject_cast<DateCell*>(calendar->dequeueReusableCell(kDateCellIdentifier, indexPath));
  if (!cell) qFatal("MealsCalendar: the calendar's \"dateCell\" cell is not a DateCell");
  cell->dateLabel->setText(state.text);
  configureCellVisibility(cell, state);
  configureCellSelection(cell, state);
  configureDietDayMark(cell, state);
  // Read once per cell: each reading of the wall clock looks up the zone.
  const QDateTime now = Clock::instance().now();
  // Today can also appear as a filler day on a neighbouring month's page; the month test keeps the
  // marker and the day panel's filling to its own month.
  if (isToday(date, now) && state.belongsToThisMonth()) {
    setCellShadow(cell, true);
    cell->currentDay->show();
    setTextColor(cell->dateLabel, QColor(Qt::white));
    cell->dietDay->setBackgroundColor(Qt::white);
    showMealsForDate(date, state);
  } else {
    setCellShadow(cell, false);
    cell->currentDay->hide();
    // This hides the disc even on a selected date; restyleCell shows it again when the view calls
    // willDisplayCell.
    cell->selectedView->hide();
    setTextColor(cell->dateLabel, Bundle::color(QStringLiteral("TextColor")));
    cell->dietDay->setBackgroundColor(optionalColor("CalendarDiet"));
  }
  // Which of the two happens last depends on the order the cells are asked
  // for; the view asks in reading order, so the page's last cell decides.
  if (!state.belongsToThisMonth()) {
    calendar->deselectAllDates(true);
  } else {
    // Selects today, whichever date this cell shows.
    calendar->selectDates(now, now, true, false);
  }
  return cell;
}

// The order of the three looks matters, as each overrides part of the one before. For a selected
// date of this month outside the plan, the first two steps show the dot and the last hides it; for
// an unselected date, the first shows the disc and the second hides it. The today marker is not
// touched, so it stays as cellForDate left it. A null cell, or one of another class, is ignored.
void MealsCalendar::restyleCell(CalendarDayCell* cell, const CalendarCellState& state) {
  auto* dateCell = qobject_cast<DateCell*>(cell);
  if (!dateCell) return;
  dateCell->dateLabel->setText(state.text);
  configureCellVisibility(dateCell, state);
  configureCellSelection(dateCell, state);
  configureDietDayMark(dateCell, state);
}

void MealsCalendar::willDisplayCell(MonthCalendarView*, CalendarDayCell* cell, const QDateTime&,
                                    const CalendarCellState& state, const CalendarIndexPath&) {
  restyleCell(cell, state);
}

void MealsCalendar::didSelectDate(MonthCalendarView*, const QDateTime& date, CalendarDayCell* cell,
                                  const CalendarCellState& state, const CalendarIndexPath&) {
  // The panel depends on the date alone, so it is updated even when there is no cell to restyle.
  showMealsForDate(date, state);
  restyleCell(cell, state);
}

void MealsCalendar::didDeselectDate(MonthCalendarView*, const QDateTime&, CalendarDayCell* cell,
                                    const CalendarCellState& state, const CalendarIndexPath&) {
  restyleCell(cell, state);
}

CalendarMonthHeader* MealsCalendar::headerForDateRange(MonthCalendarView* calendar, const QDateTime& start,
                                                       const QDateTime&, const CalendarIndexPath& indexPath) {
  auto* header = qobject_cast<DateHeader*>(calendar->dequeueReusableHeader(kDateHeaderIdentifier, indexPath));
  if (!header) qFatal("MealsCalendar: the calendar's \"DateHeader\" header is not a DateHeader");
  header->monthTitle->setText(monthTitleText(start));
  // The weekday row follows the segment, which is what the user chose last.
  const int segment = startWeekFromOutlet->selectedSegmentIndex();
  // Headers are reused, so each choice sets both rows. Any other segment value leaves the rows as
  // they are.
  if (segment == 0) {
    header->fromMonday->show();
    header->fromSunday->hide();
  } else if (segment == 1) {
    header->fromMonday->hide();
    header->fromSunday->show();
  }
  return header;
}

std::optional<CalendarDelegate::MonthSize> MealsCalendar::monthSizes(MonthCalendarView*) {
  return MonthSize{Device::isPhone() ? 50.0 : 80.0};
}

// ---- the looks of a day cell ---------------------------------------------------------------

void MealsCalendar::setCellShadow(DateCell* cell, bool on) {
  if (on) {
    cell->setShadowRadius(4.0);
    // Above 1, so as strong as a shadow gets.
    cell->setShadowOpacity(10.0f);
    cell->setShadowOffset(QPointF(0, 2));
    cell->setShadowColor(Bundle::requiredColor(QStringLiteral("Shadow")));
  } else {
    // Every shadow value is reset, because a reused cell may have carried today's or a selected
    // day's shadow.
    cell->setShadowRadius(0.0);
    cell->setShadowOpacity(0.0f);
    cell->setShadowOffset(QPointF(0, 0));
    cell->setShadowColor(Qt::transparent);
  }
  // The shadow falls outside the cell's bounds and would be cut off by masking.
  cell->setMasksToBounds(false);
}

// A filler day keeps its place in the grid but shows nothing and takes no input. For the month's
// own days the disc and the dot are shown only provisionally; the two looks applied afterwards
// decide on them.
void MealsCalendar::configureCellVisibility(DateCell* cell, const CalendarCellState& state) {
  const bool own = state.belongsToThisMonth();
  cell->setUserInteractionEnabled(own);
  cell->dateLabel->setVisible(own);
  cell->selectedView->setVisible(own);
  cell->dietDay->setVisible(own);
}

void MealsCalendar::configureCellSelection(DateCell* cell, const CalendarCellState& state) {
  if (!state.isSelected) {
    cell->selectedView->hide();
    // isHidden tells whether the marker itself was hidden, which cellForDate does for every date
    // but today. Testing isVisible instead would also fail while a parent is not on screen, and
    // today would lose its white text.
    if (cell->currentDay->isHidden()) {
      setTextColor(cell->dateLabel, Bundle::color(QStringLiteral("TextColor")));
      cell->dietDay->setBackgroundColor(optionalColor("CalendarDiet"));
      setCellShadow(cell, false);
    } else {
      setTextColor(cell->dateLabel, QColor(Qt::white));
      cell->dietDay->setBackgroundColor(Qt::white);
      setCellShadow(cell, true);
    }
  } else if (!state.belongsToThisMonth()) {
    cell->dateLabel->hide();
    cell->selectedView->hide();
    cell->dietDay->hide();
    setCellShadow(cell, false);
  } else {
    // A selected day looks the same whether or not it is today: white number and dot on the disc,
    // with the shadow.
    cell->dateLabel->show();
    cell->selectedView->show();
    cell->dietDay->show();
    cell->selectedView->setBackgroundColor(optionalColor("CalendarSelected"));
    setTextColor(cell->dateLabel, QColor(Qt::white));
    cell->dietDay->setBackgroundColor(Qt::white);
    setCellShadow(cell, true);
  }
}

void MealsCalendar::configureDietDayMark(DateCell* cell, const CalendarCellState& state) {
  // The lookup uses the date's text, so it matches only if planDateText writes the date exactly as
  // the plan day was stored.
  const bool planDay = calendarDataSource_.contains(planDateText(state.date));
  cell->dietDay->setVisible(planDay && state.belongsToThisMonth());
  // Screen readers hear what the dot shows.
  const QString description =
      planDay && state.belongsToThisMonth() ? Bundle::localized(QStringLiteral("CalendarPlanDay")) : QString();
  // An unchanged description is not set again, since this runs on each restyling.
  if (cell->accessibleDescription() != description) cell->setAccessibleDescription(description);
}
