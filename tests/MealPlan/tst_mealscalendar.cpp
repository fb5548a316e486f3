// The meal calendar screen: what its load records, the calendar's range and
// first weekday, the plan-day marks, today's and the selection's looks, the
// month headers, the day panel for today and for a clicked day, the answer
// to "UpdateAllCalendarData", what it does without a start date, a start
// weight or plan days, and the tablet's calendar beside the reminders.
#include <QLabel>
#include <QtTest>

#include "AppHandler.h"
#include "Core/Bundle.h"
#include "Calendar/CalendarDayMark.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "DateCell.h"
#include "DateHeader.h"
#include "Core/Device.h"
#include "MealsCalendar.h"
#include "Calendar/MonthCalendarView.h"
#include "Core/NotificationCenter.h"
#include "NotificationNames.h"
#include "PlanDate.h"
#include "PortionCalculator.h"
#include "Controls/SegmentedControl.h"
#include "Core/SettingsStore.h"
#include "SplitScreen.h"
#include "Screens/Storyboard.h"
#include "Screens/TabBarScreen.h"
#include "TestEnvironment.h"
#include "Controls/ViewLayer.h"
#include "Screens/Window.h"

namespace {

QDate date(int y, int m, int d) { return QDate(y, m, d); }

// A plan made on Sunday 10 March 2024: day 1 is 12 March, day 3 is today
// (Thursday 14 March), day 7 is 18 March, day 20 is 31 March, day 60 is 10 May.
const QDateTime kPlanStart(QDate(2024, 3, 10), QTime(10, 0));

// Writes the whole plan into the shared AppHandler. Call it before open(), since loading the
// screen builds its calendar data from these values. The week start is not set here, so a test
// that needs a certain one sets it after this call.
void makePlan(const QString& gender = "Female", const QString& unit = "kg", double weight = 70,
              const QDateTime& start = kPlanStart) {
  AppHandler& app = AppHandler::shared();
  app.Gender = gender;
  app.Measure = unit;
  app.Weight = weight;
  app.ZeroDate = start;
  // Plan days count from 1, and day n falls n + 1 days after the start: with 10 March, day 1 is
  // the 12th and day 60 is 10 May.
  for (int n = 1; n <= AppHandler::kPlanDays; ++n) app.day(n) = planDayText(start, n);
}

QColor asset(const char* name) { return *Bundle::color(QString::fromLatin1(name)); }

}  // namespace

// Each test, and each data row, runs between init() and cleanup() with its own TestEnvironment.
// The usual order is makePlan(), changes to AppHandler, open(), then checks through the helpers,
// which look widgets up by object name inside the current screen.
class TestMealsCalendar : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // The screen the lookup helpers search, so it must be set before they are used. open() sets it,
  // the tablet test points it at the screen inside the split, and cleanup() clears it.
  MealsCalendar* screen = nullptr;

  // Builds the screen as the root of a key window and returns it once shown. Loading happens here,
  // so whatever the load should see (plan, week start, idiom, stored segment) has to be in place
  // first.
  MealsCalendar* open() {
    screen = new MealsCalendar;
    auto* window = new Window;
    window->setRootScreen(screen);
    window->makeKeyAndVisible();
    TestEnvironment::advance(0);
    return screen;
  }

  MonthCalendarView* calendar() const { return screen->findChild<MonthCalendarView*>("calendarView"); }
  // The cast gives null when there is no cell for the date or it is of another class, so tests
  // that doubt the cell check it first.
  DateCell* cell(const QDate& d) const { return qobject_cast<DateCell*>(calendar()->visibleCellForDate(d)); }
  QLabel* label(const char* name) const { return screen->findChild<QLabel*>(name); }
  // value(0) gives a null pointer for an empty list where at(0) would assert, so without headers
  // this returns null.
  DateHeader* header() const { return qobject_cast<DateHeader*>(calendar()->visibleHeaders().value(0)); }
  QDate shownMonth() const { return calendar()->pageFirstDate(calendar()->currentPage()); }

  // Expects the first day of a month, because the page is compared by its first date. The new page
  // is checked at once, without advancing time. A failed QCOMPARE leaves only this helper: the
  // test is marked as failed but its next lines still run.
  void showMonth(const QDate& month) {
    calendar()->scrollToDate(month.startOfDay(), false, false);
    QCOMPARE(shownMonth(), month);
  }

  // The order is the carb's name, then the grams of carbs, chicken, fish and vegetables. Mind the
  // names: grCarbsLabel holds the name ("Buckwheat groats") and carbsLabel the amount ("100").
  // Texts are read even while the labels are hidden.
  QStringList panel() const {
    QStringList texts;
    for (const char* name : {"grCarbsLabel", "carbsLabel", "chickenLabel", "fishLabel", "veggiesLabel"})
      texts << label(name)->text();
    return texts;
  }

  // True when none of the eleven panel widgets is hidden. isHidden() looks at each widget's own
  // flag, so a hidden parent does not count. A mix of shown and hidden returns false and leaves a
  // warning in the log.
  bool panelShown() const {
    bool any = false, all = true;
    for (const char* name : {"carbsLabel", "chickenLabel", "fishLabel", "veggiesLabel", "niceImageView", "niceImage",
                             "descriptionLabel", "grCarbsLabel", "grChickenLabel", "grFishLabel", "grVeggiesLabel"}) {
      const bool shown = !screen->findChild<QWidget*>(name)->isHidden();
      any |= shown;
      all &= shown;
    }
    if (any != all) qWarning("the panel is half shown");
    return all;
  }

  // Sends a real mouse click to the calendar at the middle of the day's cell, so the calendar's
  // own hit testing and selection run. The day must be on the current page, or there is no cell to
  // take the position from.
  void click(const QDate& d) {
    QTest::mouseClick(calendar(), Qt::LeftButton, {}, calendar()->visibleCellForDate(d)->geometry().center());
  }

 private slots:
  // Month titles such as "March 2024" and the weekday used for a week start of 0 depend on the
  // default locale, so it is fixed before the first test.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void init() {
    env = std::make_unique<TestEnvironment>();
  }

  // Drops the pointer before the environment goes, then restores the locale, because
  // firstWeekday() may leave the German one behind for the tests after it.
  void cleanup() {
    screen = nullptr;
    env.reset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }

  void loadRecordsThePlanAndPreparesTheScreen() {
    makePlan();
    open();
    AppHandler& app = AppHandler::shared();
    SettingsStore& store = SettingsStore::standard();
    QCOMPARE(app.MealPlanCreated, std::optional<QString>("Yes"));
    QCOMPARE(store.string("MealPlanCreated"), std::optional<QString>("Yes"));
    // A week start of 0 reads as Monday in memory only.
    QCOMPARE(app.StartWeekFrom, qint64(2));
    QVERIFY(!store.contains("StartWeekFrom"));
    QCOMPARE(ViewLayer::of(screen->findChild<QWidget*>("blueBackground"))->maskedCorners(), 10);
    // The overlays must be both hidden and fully transparent after loading; the two states are
    // separate, so both are checked.
    for (const char* overlay : {"blurEffect", "settingsView"}) {
      auto* w = screen->findChild<QWidget*>(overlay);
      QVERIFY(w->isHidden());
      QCOMPARE(ViewLayer::of(w)->opacity(), 0.0);
    }
    for (const char* button : {"settingsButtonOutlet", "tipsButtonOutlet"}) {
      auto* w = screen->findChild<QWidget*>(button);
      QVERIFY(w->isEnabled());
      QCOMPARE(ViewLayer::of(w)->opacity(), 1.0);
      QVERIFY(!w->accessibleName().isEmpty());
    }
    QCOMPARE(calendar()->scrollDirection(), Qt::Horizontal);
    QCOMPARE(calendar()->scrollingMode(), MonthCalendarView::ScrollingMode::StopAtEachCalendarFrame);
    QVERIFY(!calendar()->showsHorizontalScrollIndicator());
    QVERIFY(!calendar()->accessibleName().isEmpty());
    // The data source maps a date text to the plan day's number, also as text, with one entry per
    // plan day.
    QCOMPARE(screen->calendarDataSource().size(), 60);
    QCOMPARE(screen->calendarDataSource().value("2024-03-12"), QString("1"));
    QCOMPARE(screen->calendarDataSource().value("2024-05-10"), QString("60"));
    // Today's month, today's plan day on the panel.
    QCOMPARE(shownMonth(), date(2024, 3, 1));
    QVERIFY(panelShown());
    QCOMPARE(panel(), (QStringList{"Buckwheat groats", "100", "480", "120", "710"}));
  }

  void theCalendarRunsTenYearsPastThePlansStart() {
    // The start is 15 March, a day after the test's today, so an end date counted from the clock
    // instead of the plan would show up here.
    makePlan("Female", "kg", 70, QDateTime(QDate(2024, 3, 15), QTime(14, 0)));
    open();
    const CalendarConfiguration& config = calendar()->configuration();
    QCOMPARE(config.startDate, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    // Ten years after the start, with the time of day dropped: 14:00 becomes midnight.
    QCOMPARE(config.endDate, QDateTime(QDate(2034, 3, 15), QTime(0, 0)));
    QCOMPARE(config.numberOfRows, 6);
    QCOMPARE(config.inDates, CalendarConfiguration::InDates::ForAllMonths);
    QCOMPARE(config.outDates, CalendarConfiguration::OutDates::TillEndOfRow);
    QVERIFY(!config.hasStrictBoundaries);
    // January 2020 to March 2034, both included, is 14 × 12 + 3 = 171 months, so the last page has
    // index 170.
    QCOMPARE(calendar()->pageCount(), 171);
    QCOMPARE(calendar()->pageFirstDate(170), date(2034, 3, 1));
  }

  // Values 1 and 2 fix the weekday whatever the locale says, and the Sunday row uses a German
  // locale to show it. Only 0 falls back to the desktop's locale.
  void firstWeekday_data() {
    QTest::addColumn<int>("startWeekFrom");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("first");
    QTest::newRow("2: Monday") << 2 << "en_US" << int(Qt::Monday);
    QTest::newRow("1: Sunday") << 1 << "de_DE" << int(Qt::Sunday);
    QTest::newRow("0, US desktop: Sunday") << 0 << "en_US" << int(Qt::Sunday);
    QTest::newRow("0, German desktop: Monday") << 0 << "de_DE" << int(Qt::Monday);
  }

  void firstWeekday() {
    QFETCH(int, startWeekFrom);
    QFETCH(QString, locale);
    QFETCH(int, first);
    QLocale::setDefault(QLocale(locale));
    makePlan();
    open();
    // As after a deletion, until the screen loads again.
    AppHandler::shared().StartWeekFrom = startWeekFrom;
    // The first weekday is part of the configuration, which the calendar asks for again on a
    // reload. The value is set after open() because loading would turn 0 into 2.
    calendar()->reloadData();
    QCOMPARE(int(calendar()->firstDayOfWeek()), first);
    // Checks the grid as well as the setting. 1 March 2024 is a Friday, so the page starts on
    // Monday 26 February or Sunday 25 February.
    QCOMPARE(int(calendar()->cellStateOf(calendar()->visibleCells().first())->date.date().dayOfWeek()), first);
  }

  // Two settings are at work: the stored segment picks the row of weekday names in the header,
  // while StartWeekFrom picks the weekday of the first column. The last two rows set them against
  // each other to show that neither follows the other.
  void theWeekdayRowFollowsTheSegment_data() {
    QTest::addColumn<int>("stored");  // -1: nothing under "WeekStarterKey"
    QTest::addColumn<int>("startWeekFrom");
    QTest::addColumn<bool>("sundayRow");
    QTest::addColumn<int>("first");
    QTest::newRow("nothing stored") << -1 << 0 << false << int(Qt::Monday);
    QTest::newRow("Sunday chosen") << 1 << 1 << true << int(Qt::Sunday);
    QTest::newRow("segment Sunday, weeks on Monday") << 1 << 2 << true << int(Qt::Monday);
    QTest::newRow("segment Monday, weeks on Sunday") << 0 << 1 << false << int(Qt::Sunday);
  }

  void theWeekdayRowFollowsTheSegment() {
    QFETCH(int, stored);
    QFETCH(int, startWeekFrom);
    QFETCH(bool, sundayRow);
    QFETCH(int, first);
    // For -1 the key stays unwritten, and the segment is then expected at index 0, the Monday row.
    if (stored >= 0) SettingsStore::standard().setInteger("WeekStarterKey", stored);
    makePlan();
    AppHandler::shared().StartWeekFrom = startWeekFrom;
    open();
    QCOMPARE(screen->findChild<SegmentedControl*>("startWeekFromOutlet")->selectedSegmentIndex(), stored < 0 ? 0 : stored);
    QCOMPARE(header()->fromSunday->isHidden(), !sundayRow);
    QCOMPARE(header()->fromMonday->isHidden(), sundayRow);
    QCOMPARE(int(calendar()->firstDayOfWeek()), first);
    QCOMPARE(header()->monthTitle->text(), QString("March 2024"));
  }

  void theHeaderSizeFollowsTheIdiom_data() {
    QTest::addColumn<bool>("tablet");
    QTest::addColumn<int>("height");
    QTest::newRow("phone") << false << 50;
    QTest::newRow("tablet") << true << 80;
  }

  void theHeaderSizeFollowsTheIdiom() {
    QFETCH(bool, tablet);
    QFETCH(int, height);
    Device::setIdiom(tablet ? Device::Idiom::Tablet : Device::Idiom::Phone);
    makePlan();
    open();
    QCOMPARE(calendar()->headerHeight(), qreal(height));
    QCOMPARE(header()->height(), height);
    // The first row of cells starts right where the header ends, so the header height also shifts
    // the whole grid.
    QCOMPARE(calendar()->visibleCells().first()->y(), height);
  }

  void planDaysAreMarkedOnTheirOwnPageOnly() {
    makePlan();
    open();
    // The load reads the unset week start as Monday, so the pages in this test run from Monday to
    // Sunday.
    QVERIFY(!cell(date(2024, 3, 11))->dietDay->isVisible());  // the day after the start: no plan day
    QVERIFY(cell(date(2024, 3, 12))->dietDay->isVisible());
    QCOMPARE(cell(date(2024, 3, 12))->dietDay->backgroundColor(), asset("CalendarDiet"));
    // A date can appear on two pages, in its own month and as filler in the next or previous one.
    // As filler it must show no number, no mark and take no touches. A failed check leaves only
    // the lambda, not the test.
    auto blank = [this](const QDate& d) {
      DateCell* c = cell(d);
      QVERIFY2(c && !calendar()->cellStateOf(c)->belongsToThisMonth(), qPrintable(d.toString()));
      QVERIFY(c->dietDay->isHidden());
      QVERIFY(c->dateLabel->isHidden());
      QVERIFY(!c->isUserInteractionEnabled());
    };
    // April: the trailing May days are plan days 51 to 55, and blank here.
    showMonth(date(2024, 4, 1));
    for (const QDate& d : {date(2024, 5, 1), date(2024, 5, 5)}) blank(d);
    // The whole of April lies inside the plan, as days 21 to 50, so every day of the month carries
    // a mark.
    for (QDate d = date(2024, 4, 1); d <= date(2024, 4, 30); d = d.addDays(1)) QVERIFY(cell(d)->dietDay->isVisible());
    // May: the leading April days likewise; the plan ends on the 10th.
    showMonth(date(2024, 5, 1));
    // 1 May 2024 is a Wednesday, which leaves two cells before it in a Monday week.
    for (const QDate& d : {date(2024, 4, 29), date(2024, 4, 30)}) blank(d);
    QVERIFY(cell(date(2024, 5, 10))->dietDay->isVisible());
    QVERIFY(cell(date(2024, 5, 11))->dietDay->isHidden());
  }

  // Each row names one cell and its full look. Today and the selected day are separate states:
  // both give white text and a shadow, but selectedView goes with the selection and currentDay
  // with today. A plan mark turns white in either state.
  void cellLooks_data() {
    QTest::addColumn<QDate>("clicked");  // invalid: as loaded
    QTest::addColumn<int>("startWeekFrom");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("text");   // "" hidden, else the colour: "TextColor" or "white"
    QTest::addColumn<bool>("selectedView");
    QTest::addColumn<bool>("currentDay");
    QTest::addColumn<QString>("dietDay");  // "" hidden, else the colour
    QTest::addColumn<bool>("shadow");
    QTest::addColumn<bool>("touches");
    const QDate none;
    QTest::newRow("outside the month") << none << 2 << date(2024, 2, 26) << "" << false << false << "" << false << false;
    QTest::newRow("plain plan day") << none << 2 << date(2024, 3, 20) << "TextColor" << false << false << "CalendarDiet"
                                    << false << true;
    QTest::newRow("plain day, no plan day") << none << 2 << date(2024, 3, 5) << "TextColor" << false << false << "" << false
                                            << true;
    QTest::newRow("today, selected") << none << 2 << date(2024, 3, 14) << "white" << true << true << "white" << true
                                     << true;
    QTest::newRow("clicked day, selected") << date(2024, 3, 20) << 2 << date(2024, 3, 20) << "white" << true << false
                                           << "white" << true << true;
    QTest::newRow("today, not selected") << date(2024, 3, 20) << 2 << date(2024, 3, 14) << "white" << false << true
                                         << "white" << true << true;
    QTest::newRow("clicked day without plan") << date(2024, 3, 5) << 2 << date(2024, 3, 5) << "white" << true << false
                                              << "" << true << true;
    // Weeks from Sunday: March's page ends with April days, whose cells
    // clear the selection after the month's own cells selected today.
    QTest::newRow("today after trailing days") << none << 1 << date(2024, 3, 14) << "white" << false << true << "white"
                                               << true << true;
  }

  void cellLooks() {
    QFETCH(QDate, clicked);
    QFETCH(int, startWeekFrom);
    QFETCH(QDate, day);
    QFETCH(QString, text);
    QFETCH(bool, selectedView);
    QFETCH(bool, currentDay);
    QFETCH(QString, dietDay);
    QFETCH(bool, shadow);
    QFETCH(bool, touches);
    makePlan();
    AppHandler::shared().StartWeekFrom = startWeekFrom;
    open();
    // The click comes after the load has already selected today, so it also tests that the
    // selection moves from one day to the other.
    if (clicked.isValid()) click(clicked);
    DateCell* c = cell(day);
    QVERIFY(c);
    // "white" is the plain Qt colour; other names are looked up among the bundle's colours.
    auto colour = [](const QString& name) { return name == "white" ? QColor(Qt::white) : asset(qPrintable(name)); };
    QCOMPARE(!c->dateLabel->isHidden(), !text.isEmpty());
    if (!text.isEmpty()) QCOMPARE(c->dateLabel->palette().color(QPalette::WindowText), colour(text));
    // The number is set even when the label is hidden, so this check also holds for days outside
    // the month.
    QCOMPARE(c->dateLabel->text(), QString::number(day.day()));
    QCOMPARE(!c->selectedView->isHidden(), selectedView);
    if (selectedView) QCOMPARE(c->selectedView->backgroundColor(), asset("CalendarSelected"));
    QCOMPARE(!c->currentDay->isHidden(), currentDay);
    QCOMPARE(!c->dietDay->isHidden(), !dietDay.isEmpty());
    if (!dietDay.isEmpty()) QCOMPARE(c->dietDay->backgroundColor(), colour(dietDay));
    QCOMPARE(c->isUserInteractionEnabled(), touches);
    QCOMPARE(c->showsShadow(), shadow);
    QVERIFY(!c->masksToBounds());
    if (shadow) {
      QCOMPARE(c->shadowRadius(), 4.0);
      QCOMPARE(c->shadowOpacity(), 10.0f);
      QCOMPARE(c->shadowOffset(), QPointF(0, 2));
      QCOMPARE(c->shadowColor(), asset("Shadow"));
    } else {
      QCOMPARE(c->shadowRadius(), 0.0);
      QCOMPARE(c->shadowOffset(), QPointF(0, 0));
    }
    // The shadow is kept in the cell's own values and not in a QGraphicsEffect, with or without a
    // shadow to show.
    QVERIFY(!c->graphicsEffect());
  }

  void aClickShowsThatDayAndAPageChangeShowsTodayAgain() {
    makePlan();
    open();
    click(date(2024, 3, 18));  // plan day 7: stage 1, calculator A
    QCOMPARE(panel(), (QStringList{"Sweet potato", "50", "480", "120", "700"}));
    // A single entry means the click replaced today's selection and did not add to it.
    QCOMPARE(calendar()->selectedDates(), QList<QDateTime>{QDate(2024, 3, 18).startOfDay()});
    click(date(2024, 3, 5));  // no plan day
    QVERIFY(!panelShown());
    QCOMPARE(panel().first(), QString("Sweet potato"));  // kept while hidden
    // Going back to a plan day after an empty one must bring the hidden panel back.
    click(date(2024, 3, 18));
    QVERIFY(panelShown());
    QTest::keyClick(calendar(), Qt::Key_Right);
    // The key starts an animated scroll, so time has to pass its full length, plus 50 ms to spare,
    // before the new month is checked.
    TestEnvironment::advance(MonthCalendarView::kScrollAnimationMs + 50);
    QCOMPARE(shownMonth(), date(2024, 4, 1));
    QVERIFY(panelShown());
    // The panel goes back to today's meals although 14 March is not on the April page.
    QCOMPARE(panel(), (QStringList{"Buckwheat groats", "100", "480", "120", "710"}));
  }

  // The pictures in these rows fit a cycle of 17: day 18 is back at picture 1, day 45 gives 45 -
  // 34 = 11 and day 60 gives 60 - 51 = 9. The carb name depends on gender on some days and is the
  // same for both on others.
  void thePanelFollowsThePlanDay_data() {
    QTest::addColumn<int>("planDay");
    QTest::addColumn<QString>("female");
    QTest::addColumn<QString>("male");
    QTest::addColumn<int>("picture");
    QTest::newRow("day 1") << 1 << "Sweet potato" << "Buckwheat groats" << 1;
    QTest::newRow("day 18") << 18 << "Brown rice" << "Brown rice" << 1;
    QTest::newRow("day 35") << 35 << "Sweet potato" << "Buckwheat groats" << 1;
    QTest::newRow("day 45") << 45 << "Buckwheat groats" << "Buckwheat groats" << 11;
    QTest::newRow("day 56") << 56 << "Sweet potato" << "Brown rice" << 5;
    QTest::newRow("day 60") << 60 << "Brown rice" << "Brown rice" << 9;
  }

  void thePanelFollowsThePlanDay() {
    QFETCH(int, planDay);
    QFETCH(QString, female);
    QFETCH(QString, male);
    QFETCH(int, picture);
    makePlan("Female");
    open();
    // Adds 23 hours 59 minutes to the plan day's date, so a match that compared exact times would
    // fail.
    const QDateTime moment = planDateFromText(*AppHandler::shared().day(planDay))->addSecs(23 * 3600 + 59 * 60);
    screen->showMealsForDate(moment, {});
    QVERIFY(panelShown());
    QCOMPARE(label("grCarbsLabel")->text(), female);
    QCOMPARE(label("grChickenLabel")->text(), QString("Chicken breast"));
    QCOMPARE(label("grFishLabel")->text(), QString("White fish"));
    QCOMPARE(label("grVeggiesLabel")->text(), QString("Vegetables"));
    const QSize size = label("niceImage")->minimumSize();
    // The expected picture is made at the label's own minimum size, because images of different
    // sizes would not compare equal.
    QCOMPARE(label("niceImage")->pixmap().toImage(),
             Bundle::image("meal-" + QString::number(picture), size).toImage());
    AppHandler::shared().Gender = "Male";
    // Same date, no reload: gender is read anew at each call, so the name changes at once.
    screen->showMealsForDate(moment, {});
    QCOMPARE(label("grCarbsLabel")->text(), male);
  }

  void aDateIsMatchedByItsLocalDay() {
    makePlan();
    open();
    screen->showMealsForDate(QDateTime(QDate(2024, 3, 11), QTime(23, 59, 59)), {});
    QVERIFY(!panelShown());
    screen->showMealsForDate(QDateTime(QDate(2024, 3, 12), QTime(0, 0)), {});
    QVERIFY(panelShown());
    // Two plan days with one text: the lower number wins.
    AppHandler::shared().day(19) = QStringLiteral("2024-04-01");
    screen->showMealsForDate(QDate(2024, 4, 1).startOfDay(), {});
    // Day 19 (stage 3, calculator A) rather than day 21 (calculator B).
    QCOMPARE(panel(), (QStringList{"Sweet potato", "50", "460", "110", "680"}));
  }

  void anUnknownGenderOrUnitKeepsTheGrams_data() {
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("planDay");
    QTest::addColumn<QString>("carbName");
    // Day 1 has a different carb for each gender, so without one no name can be chosen and the old
    // text stays.
    QTest::newRow("no gender, day 1") << "" << "kg" << 1 << "Buckwheat groats";  // kept from today's panel
    QTest::newRow("no gender, day 6") << "" << "kg" << 6 << "Brown rice";
    // The name needs no unit, so it changes to day 2's carb while the grams stay as they were.
    QTest::newRow("no unit, day 2") << "Female" << "" << 2 << "Sweet potato";
  }

  void anUnknownGenderOrUnitKeepsTheGrams() {
    QFETCH(QString, gender);
    QFETCH(QString, unit);
    QFETCH(int, planDay);
    QFETCH(QString, carbName);
    makePlan();
    open();
    // Today's panel from a complete plan is the baseline; the later call must leave its grams
    // alone.
    const QStringList today = panel();
    AppHandler& app = AppHandler::shared();
    app.Gender = gender.isEmpty() ? std::nullopt : std::optional<QString>(gender);
    app.Measure = unit.isEmpty() ? std::nullopt : std::optional<QString>(unit);
    screen->showMealsForDate(*planDateFromText(*app.day(planDay)), {});
    QVERIFY(panelShown());
    // mid(1) skips the carb name and compares the four amounts.
    QCOMPARE(panel().mid(1), today.mid(1));
    QCOMPARE(panel().first(), carbName);
  }

  void updateAllCalendarDataShowsTodayAgain() {
    makePlan();
    open();
    MealsCalendar* first = screen;
    auto* second = new MealsCalendar;  // loaded, never shown
    // Loads the second screen without a window. The third is merely constructed, and the count of
    // two answers below shows that a screen starts to listen when it loads, not when it is
    // created.
    second->loadViewIfNeeded();
    auto* unloaded = new MealsCalendar;
    click(date(2024, 3, 18));
    // Moves the page and, in the next line, the week start, so that both the scroll back to today
    // and the new configuration leave a visible trace.
    showMonth(date(2024, 7, 1));
    AppHandler::shared().StartWeekFrom = 1;
    // Discards earlier output so the count covers just the lines caused by the notification.
    Console::takeCaptured();
    Console::startCapture();
    NotificationCenter::defaultCenter().post(NotificationNames::updateAllCalendarDataName);
    const QStringList lines = Console::captured();
    QCOMPARE(lines.value(0), QString("Update data"));
    QCOMPARE(lines.count("Update data"), 2);  // the shown screen and the loaded one
    // Today was selected at once, so its panel shows.
    QCOMPARE(panel(), (QStringList{"Buckwheat groats", "100", "480", "120", "710"}));
    // The reload asked for the configuration again.
    QCOMPARE(calendar()->firstDayOfWeek(), Qt::Sunday);
    // The selection changes at once, but the scroll back from July is animated, so the month is
    // checked after the animation.
    TestEnvironment::advance(MonthCalendarView::kScrollAnimationMs + 50);
    QCOMPARE(shownMonth(), date(2024, 3, 1));
    QCOMPARE(header()->monthTitle->text(), QString("March 2024"));
    QVERIFY(first == screen);
    // These two screens were never put in a window, so the test deletes them itself.
    delete second;
    delete unloaded;
  }

  void withoutAStartDateTheCalendarStillRuns() {
    makePlan();
    AppHandler::shared().ZeroDate.reset();
    open();
    // Without a stored start the current time stands in for it, which also moves the calendar's
    // end to ten years after today.
    QCOMPARE(screen->zeroDate(), Clock::instance().now());
    QCOMPARE(calendar()->configuration().endDate, QDate(2034, 3, 14).startOfDay());
    QCOMPARE(shownMonth(), date(2024, 3, 1));
    // The marks come from the plan days' own dates, so they stay although the start date is gone.
    QVERIFY(cell(date(2024, 3, 12))->dietDay->isVisible());
  }

  void withoutAStartWeightTheGramsAreADash_data() {
    QTest::addColumn<bool>("stored");
    QTest::newRow("a weight text that was no number") << false;
    QTest::newRow("nothing stored") << true;
  }

  void withoutAStartWeightTheGramsAreADash() {
    QFETCH(bool, stored);
    makePlan();
    // Both a missing weight and a weight of 0 count as no start weight and must give the same
    // dashes.
    AppHandler::shared().Weight = stored ? std::optional<double>(0.0) : std::nullopt;
    open();
    const QString dash = PortionCalculator::noGramsText();
    QVERIFY(panelShown());
    // Only the grams depend on the weight; the carb name and the picture are still those of today.
    QCOMPARE(panel(), (QStringList{"Buckwheat groats", dash, dash, dash, dash}));
    QVERIFY(!label("niceImage")->pixmap().isNull());
  }

  void missingPlanDaysAreNeitherMarkedNorShown() {
    makePlan();
    AppHandler::shared().day(3).reset();  // today
    open();
    // The missing day is left out of the data source rather than entered with an empty date: 60 -
    // 1 = 59.
    QCOMPARE(screen->calendarDataSource().size(), 59);
    QVERIFY(cell(date(2024, 3, 14))->dietDay->isHidden());
    QVERIFY(cell(date(2024, 3, 15))->dietDay->isVisible());
    QVERIFY(!panelShown());
    // With all plan days gone, a click on 15 March, which was day 4, must leave the panel hidden.
    for (int n = 1; n <= AppHandler::kPlanDays; ++n) AppHandler::shared().day(n).reset();
    calendar()->reloadData();
    click(date(2024, 3, 15));
    QVERIFY(!panelShown());
  }

  void afterAPlanDeletionTheScreenStaysUsable() {
    makePlan();
    // Resets the state after the plan was made, so the screen opens on what a deletion leaves
    // behind.
    AppHandler::resetState();
    Console::takeCaptured();
    open();
    // The kept plan days are marked; without gender and weight no grams.
    QCOMPARE(screen->zeroDate(), Clock::instance().now());
    QCOMPARE(AppHandler::shared().StartWeekFrom, qint64(2));
    QVERIFY(cell(date(2024, 3, 20))->dietDay->isVisible());
    QVERIFY(panelShown());
    // Spells the dash out instead of calling noGramsText(), so a change to that text is noticed
    // here. The carb name is left unchecked.
    QCOMPARE(panel().mid(1), (QStringList{"\u2013", "\u2013", "\u2013", "\u2013"}));
    // Selecting a day and turning the page must both still work in this state.
    click(date(2024, 3, 20));
    QTest::keyClick(calendar(), Qt::Key_Right);
    TestEnvironment::advance(MonthCalendarView::kScrollAnimationMs + 50);
    QCOMPARE(shownMonth(), date(2024, 4, 1));
  }

  void theTabletShowsTheCalendarBesideTheReminders() {
    Device::setIdiom(Device::Idiom::Tablet);
    makePlan();
    TabBarScreen* home = Storyboard::named("iPad").instantiateAs<TabBarScreen>("homeVC");
    // The second tab holds the split screen. It is chosen before the window is shown, so the
    // calendar is part of the first display.
    home->setSelectedIndex(1);
    auto* window = new Window;
    window->setRootScreen(home);
    window->makeKeyAndVisible();
    TestEnvironment::advance(0);
    auto* split = qobject_cast<SplitScreen*>(home->selectedScreen());
    QVERIFY(split);
    auto* calendarScreen = qobject_cast<MealsCalendar*>(split->leadingScreen());
    QVERIFY(calendarScreen);
    QVERIFY(calendarScreen->isOnScreen());
    QVERIFY(split->trailingScreen()->isOnScreen());
    QVERIFY(calendarScreen->isVisible() && split->trailingScreen()->isVisible());
    QVERIFY(calendarScreen->x() < split->trailingScreen()->x());
    // open() was not used here, so the pointer is set by hand for calendar() to search the right
    // screen.
    screen = calendarScreen;
    QCOMPARE(calendar()->headerHeight(), 80.0);
    // Switching to another tab must take both halves of the split off screen together.
    home->setSelectedIndex(2);
    QVERIFY(!calendarScreen->isOnScreen());
    QVERIFY(!split->trailingScreen()->isOnScreen());
  }
};

// Generates main() with the application object and runs the test class. The .moc include below is
// needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMealsCalendar)
#include "tst_mealscalendar.moc"
