// The meal calendar's settings panel: how it opens over the blur and closes
// again, its place over the screen, the first weekday and what choosing one
// does once the panel closes, and deleting the plan.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QtTest>

#include "AppHandler.h"
#include "Core/Bundle.h"
#include "ButtonStyle.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "DateCell.h"
#include "DateHeader.h"
#include "MealsCalendar.h"
#include "Calendar/MonthCalendarView.h"
#include "PlanDate.h"
#include "Controls/SegmentedControl.h"
#include "Core/SettingsStore.h"
#include "TestEnvironment.h"
#include "Controls/ViewLayer.h"
#include "Screens/Window.h"

namespace {

// Length of the panel's fade in milliseconds. The tests stop at half and quarter of it and expect
// exact alphas, so it should stay divisible by four: 150 ms in gives 0.25, 300 ms gives 0.5.
constexpr int kFade = 600;

// A plan made on Sunday 10 March 2024; today (Thursday 14 March) is its day 3.
const QDateTime kPlanStart(QDate(2024, 3, 10), QTime(10, 0));

// Fills the shared handler in memory and saves nothing. Day numbers start at 1 and run up to and
// including kPlanDays.
void makePlan() {
  AppHandler& app = AppHandler::shared();
  app.Gender = "Female";
  app.Measure = "kg";
  app.Weight = 70;
  app.ZeroDate = kPlanStart;
  for (int n = 1; n <= AppHandler::kPlanDays; ++n) app.day(n) = planDayText(kPlanStart, n);
}

}  // namespace

class TestCalendarSettings : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // Neither pointer owns anything. A test that deletes the window calls open() again, which points
  // both at the new pair before they are used.
  MealsCalendar* screen = nullptr;
  Window* window = nullptr;

  void open() {
    screen = new MealsCalendar;
    window = TestEnvironment::showInWindow(screen);
  }

  template <class T = QWidget>
  T* widget(const char* name) const {
    // Finds hidden widgets as well, which the checks on the closed panel depend on. A missing name
    // ends the run at once, since returning null would crash in the callers.
    T* found = screen->findChild<T*>(name);
    if (!found) qFatal("no widget %s", name);
    return found;
  }
  // The opacity lives in the widget's layer and is separate from isHidden(): at the start of a
  // fade the panel is shown with alpha 0.
  qreal alpha(const char* name) const { return ViewLayer::of(widget(name))->opacity(); }
  // Delivers the click straight to the button, even when the blur covers it. A disabled button
  // still ignores it.
  void click(const char* name) { QTest::mouseClick(widget<QAbstractButton>(name), Qt::LeftButton); }
  void chooseSegment(int index) {
    QTest::mouseClick(widget<SegmentedControl>("startWeekFromOutlet")->segmentButton(index), Qt::LeftButton);
  }

  MonthCalendarView* calendar() const { return widget<MonthCalendarView>("calendarView"); }
  // value(0) gives null instead of failing when no header is visible, and the cast passes that
  // null on.
  DateHeader* header() const { return qobject_cast<DateHeader*>(calendar()->visibleHeaders().value(0)); }
  DateCell* cell(const QDate& d) const { return qobject_cast<DateCell*>(calendar()->visibleCellForDate(d)); }
  QDate shownMonth() const { return calendar()->pageFirstDate(calendar()->currentPage()); }
  // Reads the weekday from the first cell drawn, as a check on the calendar's own
  // firstDayOfWeek(). March 2024 begins on a Friday, so that cell is a day left over from
  // February, a Sunday or a Monday depending on where weeks start.
  Qt::DayOfWeek firstShownWeekday() const {
    return Qt::DayOfWeek(calendar()->cellStateOf(calendar()->visibleCells().first())->date.date().dayOfWeek());
  }

  // Both overlays shown or hidden at the given alpha, the two buttons the other way round.
  void verifyPanel(bool shown, qreal overlayAlpha) {
    // A failing QCOMPARE returns only from this helper. The test is marked as failed, but its
    // later steps still run.
    for (const char* name : {"blurEffect", "settingsView"}) {
      QCOMPARE(widget(name)->isHidden(), !shown);
      QCOMPARE(alpha(name), overlayAlpha);
    }
  }
  // The buttons are checked for being disabled and transparent, not for being hidden as the
  // overlays are.
  void verifyButtons(bool enabled) {
    for (const char* name : {"settingsButtonOutlet", "tipsButtonOutlet"}) {
      QCOMPARE(widget(name)->isEnabled(), enabled);
      QCOMPARE(alpha(name), enabled ? 1.0 : 0.0);
    }
  }

  // Runs the fade to its end, so callers find the panel at alpha 1.
  void openPanel() {
    click("settingsButtonOutlet");
    TestEnvironment::advance(kFade);
  }

  // Closes the panel and lets it go.
  void closePanel() {
    click("closeSettingsButton");
    TestEnvironment::advance(kFade);
  }

 private slots:
  // Fixes the locale once for the class, because a calendar without a chosen week start takes its
  // first weekday from it and would otherwise differ between machines.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void init() {
    env = std::make_unique<TestEnvironment>();
    makePlan();
  }

  void cleanup() {
    screen = nullptr;
    window = nullptr;
    env.reset();
  }

  void openingFadesTheBlurAndThePanelIn() {
    open();
    verifyPanel(false, 0.0);
    verifyButtons(true);

    click("settingsButtonOutlet");
    // Both buttons go at once; the overlays come in over the fade.
    verifyPanel(true, 0.0);
    // No time has passed since the click, so the buttons do not take part in the fade: they are
    // already gone while the overlays are still at 0.
    verifyButtons(false);
    TestEnvironment::advance(kFade / 2);
    verifyPanel(true, 0.5);
    TestEnvironment::advance(kFade / 2);
    verifyPanel(true, 1.0);
    // Far longer than the fade: the panel must not close or fade again by itself.
    TestEnvironment::advance(5000);
    verifyPanel(true, 1.0);
    verifyButtons(false);

    // Pressing the hidden settings button again does nothing.
    click("settingsButtonOutlet");
    verifyPanel(true, 1.0);
  }

  void closingFadesOutAndHidesAsTheFadeEnds() {
    open();
    openPanel();
    click("closeSettingsButton");
    TestEnvironment::advance(kFade / 2);
    verifyPanel(true, 0.5);
    verifyButtons(false);
    // Stops 1 ms short of the end: 300 + 299 = 599. Panel and buttons may switch only with the
    // last millisecond, once the fade is over.
    TestEnvironment::advance(kFade / 2 - 1);
    QVERIFY(!widget("settingsView")->isHidden());
    QVERIFY(!widget("settingsButtonOutlet")->isEnabled());
    TestEnvironment::advance(1);
    verifyPanel(false, 0.0);
    verifyButtons(true);

    // Open and close again: the same way round.
    openPanel();
    verifyPanel(true, 1.0);
    closePanel();
    verifyPanel(false, 0.0);
    verifyButtons(true);
  }

  void closingShowsTodayAgainAtOnce() {
    open();
    // Selected dates are midnights, so today is built with startOfDay() to compare equal.
    const QList<QDateTime> today{QDate(2024, 3, 14).startOfDay()};
    // The click goes to the calendar at the middle of the cell's geometry, which moves the
    // selection away from today before the panel is opened.
    QTest::mouseClick(calendar(), Qt::LeftButton, {}, cell(QDate(2024, 3, 20))->geometry().center());
    QCOMPARE(calendar()->selectedDates(), QList<QDateTime>{QDate(2024, 3, 20).startOfDay()});
    openPanel();
    click("closeSettingsButton");
    // No time is advanced between the click and this check: the selection returns at once and does
    // not wait for the fade.
    QCOMPARE(calendar()->selectedDates(), today);
    TestEnvironment::advance(kFade);

    // From another month, the calendar comes back to today's.
    calendar()->scrollToDate(QDate(2024, 7, 1).startOfDay(), false, false);
    // The scroll to July is not animated, so the page has changed by the time it is read here.
    QCOMPARE(shownMonth(), QDate(2024, 7, 1));
    openPanel();
    click("closeSettingsButton");
    // The scroll back takes less time than the fade, so the month is already right while the panel
    // is still visible.
    TestEnvironment::advance(MonthCalendarView::kScrollAnimationMs);
    QCOMPARE(shownMonth(), QDate(2024, 3, 1));
    QCOMPARE(calendar()->selectedDates(), today);
    QVERIFY(!widget("settingsView")->isHidden());  // still fading out
  }

  void aSecondCloseDoesNotHideAReopenedPanel() {
    open();
    openPanel();
    click("closeSettingsButton");
    TestEnvironment::advance(kFade / 2);
    // The second close starts a new fade of full length from the current 0.5. After 300 ms the
    // panel is at 0.25, exactly when the first fade would have ended, and that old ending must not
    // hide it. Another 300 ms bring it to 0.
    click("closeSettingsButton");  // from 0.5 down again, over a full fade
    TestEnvironment::advance(kFade / 2);
    verifyPanel(true, 0.25);
    verifyButtons(false);
    TestEnvironment::advance(kFade / 2);
    verifyPanel(false, 0.0);
    verifyButtons(true);
    openPanel();
    // Waits long after reopening, so an ending left over from either close would show up by hiding
    // the panel.
    TestEnvironment::advance(5000);
    verifyPanel(true, 1.0);
  }

  void closingDuringTheFadeInFadesOutFromWhereItWas() {
    open();
    click("settingsButtonOutlet");
    TestEnvironment::advance(kFade / 4);
    // Opening has reached 0.25 after 150 ms. Closing starts from there and takes the full 600 ms,
    // so 300 ms later the alpha is 0.125. The interrupted opening must not pull it back up.
    click("closeSettingsButton");
    TestEnvironment::advance(kFade / 2);
    verifyPanel(true, 0.125);
    TestEnvironment::advance(kFade / 2);
    verifyPanel(false, 0.0);
    verifyButtons(true);
  }

  void thePanelLiesCentredOverTheBlurOverTheWholeScreen() {
    open();
    openPanel();
    // Used before and after the resize. A failed check inside returns from the lambda only, so the
    // second round runs all the same.
    auto check = [this] {
      QWidget* blur = widget("blurEffect");
      QWidget* panel = widget("settingsView");
      QCOMPARE(blur->geometry(), screen->rect());
      QCOMPARE(panel->geometry().center(), screen->rect().center());
      QCOMPARE(panel->size(), QSize(320, 292));
      // The topmost widgets: the panel in the middle, the blur everywhere else.
      QVERIFY(panel->isAncestorOf(screen->childAt(screen->rect().center())) ||
              screen->childAt(screen->rect().center()) == panel);
      // childAt() gives the topmost visible child at a point. Near two corners, over the settings
      // button and in the middle of the calendar that must be the blur, which keeps clicks from
      // reaching what lies beneath.
      for (const QPoint& p : {QPoint(2, 2), QPoint(screen->width() - 3, screen->height() - 3),
                              widget("settingsButtonOutlet")->geometry().center(),
                              calendar()->mapTo(screen, calendar()->rect().center())})
        QCOMPARE(screen->childAt(p), blur);
    };
    check();
    // Makes the window larger while the panel is open: the blur has to grow with the screen and
    // the panel must move to the new centre at its fixed size.
    window->resize(window->width() + 200, window->height() + 120);
    QCOMPARE(screen->size(), window->size());
    check();
  }

  // The blur shows the screen beneath as it is now: the two buttons the
  // panel takes away are not in it, just as if they had gone before it opened.
  void theButtonsThePanelHidesDoNotShowThroughTheBlur() {
    open();
    openPanel();
    const QImage opened = window->grab().toImage();
    delete window;

    open();
    // Builds the reference picture: the buttons are taken away first and only then is the panel
    // opened. settingsButton() is called directly because a disabled button would ignore a click.
    screen->disableSettingsAndTipsButtons();
    screen->settingsButton();
    TestEnvironment::advance(kFade);
    // Compares the pictures pixel by pixel, so even a faint trace of the buttons behind the blur
    // makes them differ.
    QCOMPARE(window->grab().toImage(), opened);
  }

  // Closing from another month brings the calendar back to this one while
  // the panel fades: the fading blur shows this month, with nothing of the
  // month it opened over.
  void whileThePanelFadesOutTheBlurShowsTheMonthNowShown() {
    open();
    openPanel();
    click("closeSettingsButton");
    TestEnvironment::advance(MonthCalendarView::kScrollAnimationMs);
    // The scroll time is half the fade, hence 0.5. Both pictures are taken at this same point of
    // the fade, so only the month behind the blur could make them differ.
    QCOMPARE(alpha("blurEffect"), 0.5);
    const QImage fadingOverMarch = window->grab().toImage();
    TestEnvironment::advance(kFade);

    calendar()->scrollToDate(QDate(2024, 7, 1).startOfDay(), false, false);
    openPanel();
    click("closeSettingsButton");
    TestEnvironment::advance(MonthCalendarView::kScrollAnimationMs);
    QCOMPARE(shownMonth(), QDate(2024, 3, 1));
    // The first close had no month to change, the second came from July. Equal pictures mean that
    // nothing of July is left in the blur.
    QCOMPARE(window->grab().toImage(), fadingOverMarch);
  }

  void thePanelsControlsAreNamedAndReachable() {
    open();
    // Focus moves only within the active window, and this test follows it: from the settings
    // button into the panel when it opens, and back to the button once it has closed.
    QApplication::setActiveWindow(window);
    widget("settingsButtonOutlet")->setFocus();
    openPanel();
    QWidget* panel = widget("settingsView");
    QVERIFY(panel->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(widget<QLabel>("settingsTitle")->text(), QString("Calendar settings"));
    QCOMPARE(panel->accessibleName(), QString("Calendar settings"));
    auto* segments = widget<SegmentedControl>("startWeekFromOutlet");
    QCOMPARE(segments->titleForSegment(0), QString("Monday"));
    QCOMPARE(segments->titleForSegment(1), QString("Sunday"));
    QVERIFY(!segments->accessibleName().isEmpty());
    // A button may be named by its visible text or by an accessible name; having neither fails,
    // and the object name tells which one.
    for (QAbstractButton* button : panel->findChildren<QAbstractButton*>())
      QVERIFY2(!button->accessibleName().isEmpty() || !button->text().isEmpty(), qPrintable(button->objectName()));
    QCOMPARE(widget<QAbstractButton>("deleteMealPlanOutlet")->text(), QString("Delete meal plan"));
    QCOMPARE(widget<ButtonStyle>("deleteMealPlanOutlet")->backgroundColorAsset(), QString("EraseData"));
    QVERIFY(!widget<QAbstractButton>("closeSettingsButton")->accessibleName().isEmpty());
    closePanel();
    QCOMPARE(QApplication::focusWidget(), widget("settingsButtonOutlet"));
  }

  // The choice is numbered in two ways: segment 0 is Monday and 1 is Sunday, while StartWeekFrom
  // uses 2 for Monday and 1 for Sunday. Each row begins with the opposite day, so a change that
  // did not happen cannot pass.
  void theWeekStartTakesEffectWhenThePanelCloses_data() {
    QTest::addColumn<int>("before");  // the week start chosen earlier (2 Monday, 1 Sunday)
    QTest::addColumn<int>("segment");
    QTest::addColumn<int>("startWeekFrom");
    QTest::addColumn<int>("first");
    QTest::newRow("Sunday") << 2 << 1 << 1 << int(Qt::Sunday);
    QTest::newRow("Monday") << 1 << 0 << 2 << int(Qt::Monday);
  }

  void theWeekStartTakesEffectWhenThePanelCloses() {
    QFETCH(int, before);
    QFETCH(int, segment);
    QFETCH(int, startWeekFrom);
    QFETCH(int, first);
    SettingsStore& store = SettingsStore::standard();
    // Puts the earlier choice into both records in matching form before the screen opens: 1
    // becomes segment 1, and 2 becomes segment 0.
    store.setInteger("WeekStarterKey", before == 1 ? 1 : 0);
    AppHandler::shared().StartWeekFrom = before;
    open();
    const Qt::DayOfWeek firstBefore = calendar()->firstDayOfWeek();
    const bool sundayRowBefore = !header()->fromSunday->isHidden();
    QCOMPARE(sundayRowBefore, before == 1);

    openPanel();
    chooseSegment(segment);
    // Choosing a segment saves both numbers at once. Only the redraw waits for the panel to close.
    QCOMPARE(store.integer("WeekStarterKey"), qint64(segment));
    QCOMPARE(AppHandler::shared().StartWeekFrom, qint64(startWeekFrom));
    QCOMPARE(store.integer("StartWeekFrom"), qint64(startWeekFrom));
    // Nothing is redrawn while the panel is open.
    QCOMPARE(calendar()->firstDayOfWeek(), firstBefore);
    QCOMPARE(!header()->fromSunday->isHidden(), sundayRowBefore);

    closePanel();
    // Checks the calendar's setting and then the cells really drawn, since the first could change
    // without a redraw.
    QCOMPARE(int(calendar()->firstDayOfWeek()), first);
    QCOMPARE(int(firstShownWeekday()), first);
    // The header holds two rows of weekday names and shows one: segment 1 shows fromSunday and
    // hides fromMonday, segment 0 the other way round.
    QCOMPARE(header()->fromSunday->isHidden(), segment != 1);
    QCOMPARE(header()->fromMonday->isHidden(), segment != 0);

    // The choice is on disk: a later start shows the same calendar.
    delete window;
    // Drops the store's and then the handler's memory, so the new handler gets its values from
    // what was written to disk. The store reference above is not used after this.
    SettingsStore::resetAll();
    AppHandler::discardShared();
    QCOMPARE(AppHandler::shared().StartWeekFrom, qint64(startWeekFrom));
    open();
    QCOMPARE(widget<SegmentedControl>("startWeekFromOutlet")->selectedSegmentIndex(), segment);
    QCOMPARE(int(calendar()->firstDayOfWeek()), first);
    QCOMPARE(header()->fromSunday->isHidden(), segment != 1);
  }

  void deletingThePlanEmptiesTheStoreAndResetsTheState() {
    AppHandler& app = AppHandler::shared();
    app.saveGender();
    app.saveMeasure();
    app.saveWeight();
    app.CurrentWeight = 68.5;
    app.saveCurrentWeight();
    app.saveZeroDate();
    for (int n = 1; n <= AppHandler::kPlanDays; ++n) app.saveDay(n);
    app.CountMeals = 3;
    app.saveCountMeals();
    app.CountWeighting = 2;
    app.saveCountWeighting();
    // Awards with gaps between them, each with its animation mark, so the check over all award
    // numbers below covers both set and untouched ones.
    for (int n : {1, 2, 4}) {
      app.award(n) = 1;
      app.saveAward(n);
      app.stopAnimationAward(n) = "AnimationStop";
      app.saveStopAnimationAward(n);
    }
    app.StartWeekFrom = 1;
    app.saveStartWeekFrom();
    SettingsStore& store = SettingsStore::standard();
    // These keys are written without going through the handler. Deletion must empty the whole
    // domain; removing only the keys the handler knows would leave them behind.
    store.setInteger("WeekStarterKey", 1);
    store.setString("firstMealTime", "08:00");
    store.setInteger("savedWorkSec", 30);
    store.setInteger("052021", 5);
    store.setString("49", "1.0.0");
    store.synchronize();
    // The widget's group has a store of its own. It is filled here to show that deleting the plan
    // leaves it alone.
    SettingsStore& widgetSuite = SettingsStore::suite(Bundle::appGroupIdentifier(".WeightProgress"));
    widgetSuite.setString("DifferenceWeightProgress", "-1.5");
    widgetSuite.synchronize();
    // A copy taken before the deletion, because the plan days are the one part of the handler
    // compared here that must come through unchanged.
    const std::array<std::optional<QString>, AppHandler::kPlanDays> days = app.Day;

    open();
    // The test never writes this key itself; it must be present now for its absence after the
    // deletion to mean anything.
    QVERIFY(store.keys().contains("MealPlanCreated"));
    openPanel();
    Console::takeCaptured();
    Console::startCapture();
    click("deleteMealPlanOutlet");

    // Every key of the app's own domain is gone, on disk too; only the count is said.
    QCOMPARE(Console::captured(), QStringList{"0"});
    QCOMPARE(store.keys(), QStringList());
    // Forces the next standard() to start from disk, so keys removed only in memory would come
    // back and be noticed.
    SettingsStore::resetAll();
    QCOMPARE(SettingsStore::standard().keys(), QStringList());
    QCOMPARE(SettingsStore::suite(Bundle::appGroupIdentifier(".WeightProgress")).string("DifferenceWeightProgress"),
             std::optional<QString>("-1.5"));

    QCOMPARE(app.MealPlanCreated, std::nullopt);
    QCOMPARE(app.Gender, std::nullopt);
    QCOMPARE(app.Measure, std::nullopt);
    QCOMPARE(app.Weight, std::nullopt);
    QCOMPARE(app.CurrentWeight, std::nullopt);
    // 0 is neither Sunday (1) nor Monday (2): no week start is chosen any more.
    QCOMPARE(app.StartWeekFrom, qint64(0));
    // The start date is set to the present moment rather than emptied. An exact comparison works
    // because the time comes from the test environment's Clock.
    QCOMPARE(app.ZeroDate, std::optional<QDateTime>(Clock::instance().now()));
    QCOMPARE(app.CountMeals, qint64(0));
    QCOMPARE(app.CountWeighting, qint64(0));
    for (int n = 1; n <= AppHandler::kAwards; ++n) {
      QCOMPARE(app.award(n), qint64(0));
      QCOMPARE(app.stopAnimationAward(n), std::nullopt);
    }
    QVERIFY(app.Day == days);

    // No confirmation, no navigation: the panel stays open over the same screen.
    verifyPanel(true, 1.0);
    verifyButtons(false);
    QCOMPARE(window->rootScreen(), screen);
    // The calendar still has its 60 entries, which fits the plan days being kept.
    QCOMPARE(screen->calendarDataSource().size(), 60);
  }

  // The same steps under two locales with different first weekdays, so a fixed fallback day would
  // fail one of the rows.
  void afterADeletionTheCalendarStaysUsable_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("first");
    QTest::newRow("US desktop: weeks from Sunday") << "en_US" << int(Qt::Sunday);
    QTest::newRow("German desktop: weeks from Monday") << "de_DE" << int(Qt::Monday);
  }

  void afterADeletionTheCalendarStaysUsable() {
    QFETCH(QString, locale);
    QFETCH(int, first);
    // Set before the screen is built, in place of the US default from initTestCase().
    QLocale::setDefault(QLocale(locale));
    open();
    openPanel();
    click("deleteMealPlanOutlet");
    closePanel();
    verifyPanel(false, 0.0);
    verifyButtons(true);
    // No first weekday any more: the desktop's applies.
    QCOMPARE(calendar()->configuration().firstDayOfWeek, std::nullopt);
    QCOMPARE(int(calendar()->firstDayOfWeek()), first);
    QCOMPARE(int(firstShownWeekday()), first);
    QCOMPARE(shownMonth(), QDate(2024, 3, 1));
    // The old plan days are still marked, and a day can be picked.
    QVERIFY(cell(QDate(2024, 3, 20))->dietDay->isVisible());
    QVERIFY(cell(QDate(2024, 3, 11))->dietDay->isHidden());
    QTest::mouseClick(calendar(), Qt::LeftButton, {}, cell(QDate(2024, 3, 20))->geometry().center());
    QCOMPARE(calendar()->selectedDates(), QList<QDateTime>{QDate(2024, 3, 20).startOfDay()});
    // And the panel opens again.
    openPanel();
    verifyPanel(true, 1.0);
    // Puts the US locale back, because initTestCase() runs once and not before each test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
};

QTEST_MAIN(TestCalendarSettings)
#include "tst_calendarsettings.moc"
