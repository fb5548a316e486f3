// The month calendar as a screen reader finds it: a table of the page's day
// cells with the page buttons and the month header beside them, each cell
// named with its full date and what sets it apart, a press action that
// selects as a click does, and the keyboard moving from day to day and from
// month to month. The meal calendar describes its plan days.
#include <QAccessible>
#include <QToolButton>
#include <QtTest>

#include "AppHandler.h"
#include "Calendar/CalendarDataSource.h"
#include "Calendar/CalendarDayCell.h"
#include "Calendar/CalendarDelegate.h"
#include "Calendar/CalendarMonthHeader.h"
#include "Calendar/MonthCalendarView.h"
#include "DateCell.h"
#include "MealsCalendar.h"
#include "PlanDate.h"
#include "Screens/Window.h"
#include "TestEnvironment.h"

namespace {

QDate date(int y, int m, int d) { return QDate(y, m, d); }
// Gives "2024-03-20" for a moment on that day. The journal lines are compared as whole strings, so
// the tests depend on this form.
QString day(const QDateTime& moment) { return moment.date().toString(Qt::ISODate); }

class Cell : public CalendarDayCell {
  Q_OBJECT
 public:
  // Q_INVOKABLE exposes the constructor to QMetaObject::newInstance, so further cells can be made
  // from a prototype's meta-object, with the parent as the one argument.
  Q_INVOKABLE explicit Cell(QWidget* parent = nullptr) : CalendarDayCell(parent) {}
};

class Header : public CalendarMonthHeader {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit Header(QWidget* parent = nullptr) : CalendarMonthHeader(parent) {}
};

// Answers as the meal calendar does: days of other months take no clicks,
// and the delegate describes the days it marks.
class Delegate : public CalendarDataSource, public CalendarDelegate {
 public:
  // Read when a cell is requested, so a change reaches cells already on the page only after
  // reloadData().
  QSet<QDate> marked;
  QStringList journal;

  CalendarConfiguration configureCalendar(MonthCalendarView*) override {
    CalendarConfiguration config;
    config.startDate = QDate(2020, 1, 1).startOfDay();
    config.endDate = QDate(2034, 3, 15).startOfDay();
    config.firstDayOfWeek = CalendarConfiguration::Weekday::Monday;
    return config;
  }
  // Cells are reused, so both properties are set on each request, the empty description included:
  // without it a cell that once stood for a marked day could still say "marked".
  CalendarDayCell* cellForDate(MonthCalendarView* view, const QDateTime& date, const CalendarCellState& state,
                               const CalendarIndexPath& where) override {
    CalendarDayCell* cell = view->dequeueReusableCell("day", where);
    cell->setUserInteractionEnabled(state.belongsToThisMonth());
    cell->setAccessibleDescription(marked.contains(date.date()) ? "marked" : "");
    return cell;
  }
  void willDisplayCell(MonthCalendarView*, CalendarDayCell*, const QDateTime&, const CalendarCellState&,
                       const CalendarIndexPath&) override {}
  void didSelectDate(MonthCalendarView*, const QDateTime& date, CalendarDayCell* cell, const CalendarCellState&,
                     const CalendarIndexPath&) override {
    // The word "cell" or "nocell" tells whether the view had a widget for the date to hand over.
    journal << QString("select %1 %2").arg(day(date), cell ? "cell" : "nocell");
  }
  void didDeselectDate(MonthCalendarView*, const QDateTime& date, CalendarDayCell*, const CalendarCellState&,
                       const CalendarIndexPath&) override {
    journal << "deselect " + day(date);
  }
  void didHighlightDate(MonthCalendarView*, const QDateTime& date, CalendarDayCell*,
                        const CalendarCellState&) override {
    journal << "highlight " + day(date);
  }
  void didUnhighlightDate(MonthCalendarView*, const QDateTime& date, CalendarDayCell*,
                          const CalendarCellState&) override {
    journal << "unhighlight " + day(date);
  }
  CalendarMonthHeader* headerForDateRange(MonthCalendarView* view, const QDateTime&, const QDateTime&,
                                          const CalendarIndexPath& where) override {
    return view->dequeueReusableHeader("month", where);
  }
  // A height of 40 gives the page a header. With no size the page would have none, and the header
  // child and the page buttons that the table test looks for depend on it.
  std::optional<MonthSize> monthSizes(MonthCalendarView*) override { return MonthSize{40}; }
};

}  // namespace

// Drives a MonthCalendarView through its QAccessible interfaces and key events. A test calls
// makeView() first, which leaves March 2024 on the page, and then compares interface texts and
// states or the delegate's journal; the meal calendar test builds its own screen instead.
class TestCalendarAccessible : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // Owns the view as its Qt parent, so the pointer below dangles once host is reset.
  std::unique_ptr<QWidget> host;
  MonthCalendarView* view = nullptr;
  // The view is given this as a raw pointer for both roles, so it has to outlive host.
  std::unique_ptr<Delegate> delegate;

  // Data source, delegate and both prototypes are in place before show(), because the first layout
  // asks for the configuration and then for cells and headers by the identifiers "day" and
  // "month".
  void makeView() {
    host = std::make_unique<QWidget>();
    host->resize(350, 300);
    view = new MonthCalendarView(host.get());
    view->setGeometry(0, 0, 350, 300);
    delegate = std::make_unique<Delegate>();
    view->setDataSource(delegate.get());
    view->setDelegate(delegate.get());
    (new Cell(view))->setReuseIdentifier("day");
    (new Header(view))->setReuseIdentifier("month");
    host->show();
    // Qt gives a widget keyboard focus only within the active window, and tabIn() relies on
    // hasFocus() being true.
    QApplication::setActiveWindow(host.get());
    // No animation and no scroll callback: the page stands at March when makeView() returns,
    // without advancing the clock.
    view->scrollToDate(date(2024, 3, 1).startOfDay(), false, false);
  }

  // Qt caches one interface per object, so asking twice gives the same pointer and the tests can
  // compare interfaces by address.
  QAccessibleInterface* viewInterface() const { return QAccessible::queryAccessibleInterface(view); }
  // The date has to be on the page in view. Cells are reused, so after a scroll the interface is
  // looked up again by date instead of being kept.
  QAccessibleInterface* cellInterface(const QDate& d) const {
    return QAccessible::queryAccessibleInterface(view->visibleCellForDate(d));
  }
  // This is the first of a month, because the six-row pages used here have strict month
  // boundaries.
  QDate shownMonth() const { return view->pageFirstDate(view->currentPage()); }

  // Focus arrives as it does from the Tab key.
  void tabIn() {
    // setFocus() does nothing for a widget that already has focus, so the focus is dropped first
    // to make a new focus event with the Tab reason arrive.
    view->clearFocus();
    view->setFocus(Qt::TabFocusReason);
    QVERIFY(view->hasFocus());
    QVERIFY(view->showsKeyboardFocus());
  }

  // Takes key names separated by blanks and clicks them one after another. An empty string clicks
  // nothing, which the row "focus lands on the selected day" uses; a name missing from the map
  // makes at() throw.
  void pressKeys(const QString& keys) {
    const std::map<QString, Qt::Key> names{
        {"left", Qt::Key_Left},   {"right", Qt::Key_Right},   {"up", Qt::Key_Up},
        {"down", Qt::Key_Down},   {"pageup", Qt::Key_PageUp}, {"pagedown", Qt::Key_PageDown},
        {"enter", Qt::Key_Enter}, {"return", Qt::Key_Return}, {"space", Qt::Key_Space}};
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
      QTest::keyClick(view, names.at(key));
      // A key may start a page scroll. Advancing past its end keeps the next key, and the checks
      // that follow, from meeting a page half way.
      TestEnvironment::advance(MonthCalendarView::kScrollAnimationMs + 50);
    }
  }

 private slots:
  void init() {
    // Set anew for each test, since cellsSayTheirDateAndState() changes the default locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    env = std::make_unique<TestEnvironment>();
  }

  void cleanup() {
    // The view goes first, while the delegate it points to still exists, and the environment goes
    // last.
    host.reset();
    delegate.reset();
    env.reset();
  }

  void theCalendarIsATableOfThePagesDays() {
    makeView();
    QAccessibleInterface* table = viewInterface();
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), QString("Month calendar"));
    QCOMPARE(table->text(QAccessible::Description), QString("March 2024"));
    QAccessibleTableInterface* grid = table->tableInterface();
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 6);
    QCOMPARE(grid->columnCount(), 7);
    QCOMPARE(grid->columnDescription(0), QString("Monday"));
    QCOMPARE(grid->columnDescription(6), QString("Sunday"));
    // March 2024 begins on a Friday: four days of February lead.
    QAccessibleInterface* first = grid->cellAt(0, 0);
    QVERIFY(first);
    QCOMPARE(first->role(), QAccessible::Cell);
    QCOMPARE(first->text(QAccessible::Name), QString("Monday, February 26, 2024, not in this month"));
    QCOMPARE(first->tableCellInterface()->rowIndex(), 0);
    QCOMPARE(first->tableCellInterface()->columnIndex(), 0);
    // Four leading days put 14 March at index 4 + 13 = 17, which is row 2, column 3.
    QAccessibleInterface* fourteenth = grid->cellAt(2, 3);
    QCOMPARE(fourteenth, cellInterface(date(2024, 3, 14)));
    QCOMPARE(fourteenth->tableCellInterface()->table(), table);
    // March ends on a Sunday: the sixth row holds no day.
    QVERIFY(!grid->cellAt(5, 0));

    // The page buttons, the month header, then every day cell, each
    // child's parent the table.
    QCOMPARE(table->childCount(), 2 + 1 + 35);
    QCOMPARE(table->child(0)->text(QAccessible::Name), QString("Previous month"));
    QCOMPARE(table->child(1)->text(QAccessible::Name), QString("Next month"));
    QAccessibleInterface* header = table->child(2);
    QCOMPARE(header->role(), QAccessible::Heading);
    QCOMPARE(header->text(QAccessible::Name), QString("March 2024"));
    QCOMPARE(grid->caption(), header);
    // child() and indexOfChild() have to be inverse to each other, or a screen reader walking from
    // a child to its sibling would end up elsewhere.
    for (int i = 0; i < table->childCount(); ++i) {
      QCOMPARE(table->child(i)->parent(), table);
      QCOMPARE(table->indexOfChild(table->child(i)), i);
    }
    QCOMPARE(table->child(3), first);

    // The next-page button pages like a click, and the table follows.
    table->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    TestEnvironment::advance(MonthCalendarView::kScrollAnimationMs + 50);
    QCOMPARE(shownMonth(), date(2024, 4, 1));
    // Asked for again, since the header widget may have been exchanged with the page. 1 April 2024
    // is a Monday, so no March days lead.
    QCOMPARE(table->child(2)->text(QAccessible::Name), QString("April 2024"));
    QCOMPARE(grid->cellAt(0, 0)->text(QAccessible::Name), QString("Monday, April 1, 2024"));
  }

  void cellsSayTheirDateAndState_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("cell");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("takesClicks");
    // The clock stands at Thursday 14 March 2024; 20 March is selected and
    // 5 March marked by the delegate.
    QTest::newRow("a plain day") << "en_US" << date(2024, 3, 21) << "Thursday, March 21, 2024"
                                 << "" << false << true;
    QTest::newRow("today") << "en_US" << date(2024, 3, 14) << "Thursday, March 14, 2024, today"
                           << "" << false << true;
    QTest::newRow("selected") << "en_US" << date(2024, 3, 20) << "Wednesday, March 20, 2024"
                              << "" << true << true;
    QTest::newRow("marked by the delegate") << "en_US" << date(2024, 3, 5) << "Tuesday, March 5, 2024"
                                            << "marked" << false << true;
    QTest::newRow("the month's last day") << "en_US" << date(2024, 3, 31) << "Sunday, March 31, 2024"
                                          << "" << false << true;
    QTest::newRow("a previous month's day")
        << "en_US" << date(2024, 2, 27) << "Tuesday, February 27, 2024, not in this month"
        << "" << false << false;
    // The date is worded by the default locale, while "today" is expected in English.
    QTest::newRow("the desktop's language") << "de_DE" << date(2024, 3, 14) << "Donnerstag, 14. März 2024, today"
                                            << "" << false << true;
  }

  void cellsSayTheirDateAndState() {
    QFETCH(QString, locale);
    QFETCH(QDate, cell);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, selected);
    QFETCH(bool, takesClicks);
    // Comes before makeView(), so that the view is built and filled under the row's locale.
    QLocale::setDefault(QLocale(locale));
    makeView();
    delegate->marked = {date(2024, 3, 5)};
    // makeView() has already filled the page, so the mark set above needs a reload to be read.
    view->reloadData();
    view->selectDates(date(2024, 3, 20).startOfDay(), date(2024, 3, 20).startOfDay(), false);
    QAccessibleInterface* iface = cellInterface(cell);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    const QAccessible::State state = iface->state();
    QCOMPARE(bool(state.selected), selected);
    QCOMPARE(iface->tableCellInterface()->isSelected(), selected);
    QCOMPARE(bool(state.selectable), takesClicks);
    QCOMPARE(bool(state.disabled), !takesClicks);
    QVERIFY(state.focusable);
    QVERIFY(!state.invisible);
    QCOMPARE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()), takesClicks);
  }

  void aCellWaitingForReuseIsInvisible() {
    makeView();
    // September 2024 fills six rows, October five: seven cells wait.
    view->scrollToDate(date(2024, 9, 1).startOfDay(), false, false);
    // 26 August to 6 October make 42 cells, 30 September to 3 November 35. The interfaces are
    // collected before paging, so the loop afterwards meets the same widgets in their new state.
    QList<QAccessibleInterface*> cells;
    for (int i = 0; i < viewInterface()->childCount(); ++i)
      if (viewInterface()->child(i)->role() == QAccessible::Cell) cells << viewInterface()->child(i);
    QCOMPARE(cells.size(), 42);
    view->scrollToNextPage(false);
    int waiting = 0;
    for (QAccessibleInterface* cell : cells) {
      const QString name = cell->text(QAccessible::Name);
      // cellStateOf() gives no state for a cell that stands for no day at present, which tells the
      // reused cells from the waiting ones.
      if (const auto state = view->cellStateOf(static_cast<CalendarDayCell*>(cell->object()))) {
        // Reused: it speaks of its new date.
        QVERIFY(state->date.date() >= date(2024, 9, 30));
        QVERIFY2(name.startsWith(QLocale().toString(state->date.date(), QLocale::LongFormat)), qPrintable(name));
        continue;
      }
      ++waiting;
      // The widget and its interface live on while waiting; without these checks a screen reader
      // could still announce the old date or offer to press it.
      QVERIFY(cell->state().invisible);
      QVERIFY(name.isEmpty());
      QVERIFY(cell->actionInterface()->actionNames().isEmpty());
    }
    QCOMPARE(waiting, 7);
  }

  void thePressActionSelectsAsAClickDoes() {
    makeView();
    view->selectDates(date(2024, 3, 14).startOfDay(), date(2024, 3, 14).startOfDay(), false);
    delegate->journal.clear();
    QAccessibleInterface* iface = cellInterface(date(2024, 3, 20));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The same calls, in the same order, as a mouse click gives: highlight and unhighlight as for
    // press and release, then the old day goes before the new one comes.
    QCOMPARE(delegate->journal, (QStringList{"highlight 2024-03-20", "unhighlight 2024-03-20", "deselect 2024-03-14",
                                             "select 2024-03-20 cell"}));
    QVERIFY(iface->state().selected);
    QCOMPARE(viewInterface()->tableInterface()->selectedCellCount(), 1);
    QCOMPARE(viewInterface()->tableInterface()->selectedCells().first(), iface);
    QVERIFY(!cellInterface(date(2024, 3, 14))->state().selected);

    // A day that takes no clicks ignores the action.
    delegate->journal.clear();
    cellInterface(date(2024, 2, 27))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(delegate->journal.isEmpty());
    QCOMPARE(view->selectedDates(), QList<QDateTime>{date(2024, 3, 20).startOfDay()});
  }

  void theKeyboardMovesFromDayToDay_data() {
    QTest::addColumn<QDate>("start");  // the selected day when focus arrives
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("focused");
    QTest::newRow("focus lands on the selected day") << date(2024, 3, 14) << "" << date(2024, 3, 14);
    QTest::newRow("right") << date(2024, 3, 14) << "right" << date(2024, 3, 15);
    QTest::newRow("left") << date(2024, 3, 14) << "left" << date(2024, 3, 13);
    QTest::newRow("down a week") << date(2024, 3, 14) << "down" << date(2024, 3, 21);
    QTest::newRow("up a week") << date(2024, 3, 14) << "up" << date(2024, 3, 7);
    // 1 March minus one day crosses into the leap year's 29 February, and the page has to follow.
    QTest::newRow("left past the first pages back") << date(2024, 3, 1) << "left" << date(2024, 2, 29);
    QTest::newRow("down past the last pages on") << date(2024, 3, 28) << "down" << date(2024, 4, 4);
    QTest::newRow("page down keeps the day") << date(2024, 3, 14) << "pagedown" << date(2024, 4, 14);
    QTest::newRow("page up keeps the day") << date(2024, 3, 14) << "pageup" << date(2024, 2, 14);
    // April has no 31st, so the day is cut to the month's last, the 30th.
    QTest::newRow("page down from the 31st") << date(2024, 3, 31) << "pagedown" << date(2024, 4, 30);
    QTest::newRow("two pages") << date(2024, 3, 14) << "pagedown pagedown" << date(2024, 5, 14);
    QTest::newRow("around and back") << date(2024, 3, 14) << "right down left up" << date(2024, 3, 14);
  }

  void theKeyboardMovesFromDayToDay() {
    QFETCH(QDate, start);
    QFETCH(QString, keys);
    QFETCH(QDate, focused);
    makeView();
    view->selectDates(start.startOfDay(), start.startOfDay(), false);
    tabIn();
    pressKeys(keys);
    QCOMPARE(view->focusedDate(), focused);
    // The page has to be the focused day's own month. It is not enough that the day is in view: 29
    // February also shows as a leading day on the March page.
    QCOMPARE(shownMonth(), date(focused.year(), focused.month(), 1));
    QAccessibleInterface* iface = cellInterface(focused);
    QVERIFY(iface->state().focused);
    QCOMPARE(viewInterface()->focusChild(), iface);
    // Exactly one focused cell on the page.
    int focusedCells = 0;
    // Guards against a cell that keeps its focused state after the focus has moved on or the page
    // has turned.
    for (int i = 0; i < viewInterface()->childCount(); ++i)
      if (viewInterface()->child(i)->role() == QAccessible::Cell && viewInterface()->child(i)->state().focused)
        ++focusedCells;
    QCOMPARE(focusedCells, 1);
    // Moving the keyboard selects nothing.
    QCOMPARE(view->selectedDates(), QList<QDateTime>{start.startOfDay()});
  }

  void enterAndSpaceSelectTheFocusedDay_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("enter") << "enter";
    QTest::newRow("return") << "return";
    QTest::newRow("space") << "space";
  }

  void enterAndSpaceSelectTheFocusedDay() {
    QFETCH(QString, key);
    makeView();
    tabIn();
    // Nothing is selected: today, which is on the page.
    QCOMPARE(view->focusedDate(), date(2024, 3, 14));
    // One step away from today, so that selecting today instead of the focused day would show in
    // the journal.
    pressKeys("right");
    delegate->journal.clear();
    pressKeys(key);
    // There is no deselect line, because nothing was selected before.
    QCOMPARE(delegate->journal,
             (QStringList{"highlight 2024-03-15", "unhighlight 2024-03-15", "select 2024-03-15 cell"}));
    QCOMPARE(view->selectedDates(), QList<QDateTime>{date(2024, 3, 15).startOfDay()});
  }

  void theFocusActionPutsTheKeyboardOnADay() {
    makeView();
    QAccessibleInterface* iface = cellInterface(date(2024, 3, 22));
    // The focus goes to the view, with the cell's date as its focused date, so the arrow keys go
    // on from that day.
    iface->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QVERIFY(view->hasFocus());
    QCOMPARE(view->focusedDate(), date(2024, 3, 22));
    QVERIFY(iface->state().focused);
    pressKeys("left");
    QCOMPARE(view->focusedDate(), date(2024, 3, 21));
  }

  void withoutKeyboardFocusTheArrowsPage() {
    // A pointer user who clicked a day pages with the arrows, as before.
    makeView();
    // A click does not put the keyboard on a day, so Right turns the page here, where after
    // tabIn() it would step to the next day.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->visibleCellForDate(date(2024, 3, 20))->geometry().center());
    pressKeys("right");
    QCOMPARE(shownMonth(), date(2024, 4, 1));
    QVERIFY(!cellInterface(date(2024, 4, 20))->state().focused);
  }

  void theMealCalendarDescribesItsPlanDays() {
    // A plan made on 10 March 2024: day 1 is 12 March, day 60 is 10 May.
    AppHandler& app = AppHandler::shared();
    // Day n falls n + 1 days after the start: 10 March + 2 is 12 March for day 1, and 10 March +
    // 61 is 10 May for day 60.
    const QDateTime start(QDate(2024, 3, 10), QTime(10, 0));
    app.Gender = "Female";
    app.Measure = "kg";
    app.Weight = 70;
    app.ZeroDate = start;
    for (int n = 1; n <= AppHandler::kPlanDays; ++n) app.day(n) = planDayText(start, n);
    auto* screen = new MealsCalendar;
    TestEnvironment::showInWindow(screen);
    auto* calendar = screen->findChild<MonthCalendarView*>("calendarView");
    QVERIFY(calendar);
    auto describe = [&](const QDate& d) {
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(calendar->visibleCellForDate(d));
      return iface->text(QAccessible::Name) + " | " + iface->text(QAccessible::Description);
    };
    QCOMPARE(describe(date(2024, 3, 11)), QString("Monday, March 11, 2024 | "));
    QCOMPARE(describe(date(2024, 3, 12)), QString("Tuesday, March 12, 2024 | Plan day"));
    QCOMPARE(describe(date(2024, 3, 14)), QString("Thursday, March 14, 2024, today | Plan day"));
    QVERIFY(QAccessible::queryAccessibleInterface(calendar->visibleCellForDate(date(2024, 3, 14)))->state().selected);
    // On May's page the plan days of April that lead it are blank.
    calendar->scrollToDate(date(2024, 5, 1).startOfDay(), false, false);
    QCOMPARE(describe(date(2024, 5, 10)), QString("Friday, May 10, 2024 | Plan day"));
    QCOMPARE(describe(date(2024, 5, 11)), QString("Saturday, May 11, 2024 | "));
    // 29 April is day 49 of the plan, yet as a leading day of May's page it gets no description.
    QCOMPARE(describe(date(2024, 4, 29)), QString("Monday, April 29, 2024, not in this month | "));
  }
};

// The application is made first because widgets need it, and it is destroyed after the test
// object. qExec() gives 0 when everything passed, which becomes the exit code.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TestCalendarAccessible test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_calendaraccessible.moc"
