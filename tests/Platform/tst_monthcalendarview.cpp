// The month calendar view: the pages its configuration gives, the first
// weekday, leading and trailing days, paging by drag, wheel, keys and
// buttons, scrolls that follow the clock, reloads, selection by program and
// by click, and cells reused so that only the pages in view hold any.
#include <QToolButton>
#include <QtTest>

#include "Calendar/CalendarDataSource.h"
#include "Calendar/CalendarDayCell.h"
#include "Calendar/CalendarDayMark.h"
#include "Calendar/CalendarDelegate.h"
#include "Calendar/CalendarMonthHeader.h"
#include "Calendar/MonthCalendarView.h"
#include "Core/Clock.h"
#include "StoppingChild.h"
#include "TestEnvironment.h"

namespace {

using Position = CalendarCellState::MonthPosition;

class TestCell : public CalendarDayCell {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TestCell(QWidget* parent = nullptr) : CalendarDayCell(parent) {}
  QString text;
  int reuses = 0;
  void prepareForReuse() override { ++reuses; }
};

class TestHeader : public CalendarMonthHeader {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit TestHeader(QWidget* parent = nullptr) : CalendarMonthHeader(parent) {}
  QDate first, last;
};

QString day(const QDateTime& moment) { return moment.date().toString(Qt::ISODate); }

// Answers as a screen would and writes down every call it gets.
class Recorder : public CalendarDataSource, public CalendarDelegate {
 public:
  // Handed out by value when the view asks, so a change made here counts from the next reload.
  CalendarConfiguration config;
  // Shows when the view asks: not before its first layout, and once more for a reload.
  int configurations = 0;
  // Without a value monthSizes() answers with none, and the pages get no header and show no page
  // buttons.
  std::optional<qreal> headerHeight = 40;
  QStringList journal;
  // Called from inside cellForDate(), while the page is being filled, so a test can call back into
  // the view at that moment.
  std::function<void(MonthCalendarView*, const CalendarCellState&)> onCell;

  CalendarConfiguration configureCalendar(MonthCalendarView*) override {
    ++configurations;
    return config;
  }
  CalendarDayCell* cellForDate(MonthCalendarView* view, const QDateTime& date, const CalendarCellState& state,
                               const CalendarIndexPath& where) override {
    auto* cell = static_cast<TestCell*>(view->dequeueReusableCell("day", where));
    cell->text = state.text;
    journal << "cell " + day(date);
    if (onCell) onCell(view, state);
    return cell;
  }
  void willDisplayCell(MonthCalendarView*, CalendarDayCell*, const QDateTime& date, const CalendarCellState& state,
                       const CalendarIndexPath&) override {
    if (state.isSelected) journal << "display selected " + day(date);
  }
  void didSelectDate(MonthCalendarView*, const QDateTime& date, CalendarDayCell* cell, const CalendarCellState& state,
                     const CalendarIndexPath&) override {
    // For example "select 2024-05-02 nocell on": the date is not on the page, so there is no
    // widget, and the state already counts it as selected.
    journal << QString("select %1 %2 %3").arg(day(date), cell ? "cell" : "nocell", state.isSelected ? "on" : "off");
  }
  void didDeselectDate(MonthCalendarView*, const QDateTime& date, CalendarDayCell* cell,
                       const CalendarCellState& state, const CalendarIndexPath&) override {
    journal << QString("deselect %1 %2 %3").arg(day(date), cell ? "cell" : "nocell", state.isSelected ? "on" : "off");
  }
  void didHighlightDate(MonthCalendarView*, const QDateTime& date, CalendarDayCell*, const CalendarCellState&) override {
    journal << "highlight " + day(date);
  }
  void didUnhighlightDate(MonthCalendarView*, const QDateTime& date, CalendarDayCell*,
                          const CalendarCellState&) override {
    journal << "unhighlight " + day(date);
  }
  CalendarMonthHeader* headerForDateRange(MonthCalendarView* view, const QDateTime& start, const QDateTime& end,
                                          const CalendarIndexPath& where) override {
    auto* header = static_cast<TestHeader*>(view->dequeueReusableHeader("month", where));
    header->first = start.date();
    header->last = end.date();
    journal << "header " + day(start);
    return header;
  }
  std::optional<MonthSize> monthSizes(MonthCalendarView*) override {
    if (!headerHeight) return std::nullopt;
    return MonthSize{*headerHeight};
  }
  void didScrollToDateSegment(MonthCalendarView*, const VisibleDates& dates) override {
    // Names the first day of the month shown, such as "scrolled 2024-05-01", or nothing when the
    // segment has no days of its own.
    journal << "scrolled " + (dates.monthDates.isEmpty() ? QString() : day(dates.monthDates.first()));
  }

  // Gives the lines that begin with prefix and empties the whole journal, the other lines
  // included, so a second take() does not find them. An empty prefix takes everything. "select"
  // does not match "deselect" lines, as the match is at the start.
  QStringList take(const QString& prefix) {
    QStringList out;
    for (const QString& line : journal)
      if (line.startsWith(prefix)) out << line;
    journal.clear();
    return out;
  }
};

// January 2020 to March 2034, 171 monthly pages, weeks from Monday. The end in mid-month still
// gives the whole of March.
CalendarConfiguration planRange() {
  CalendarConfiguration config;
  config.startDate = QDate(2020, 1, 1).startOfDay();
  config.endDate = QDate(2034, 3, 15).startOfDay();
  config.firstDayOfWeek = CalendarConfiguration::Weekday::Monday;
  return config;
}

QDate date(int y, int m, int d) { return QDate(y, m, d); }

// Child mode: one programming error; the test checks that the process stops.
int runFatal(const QString& what) {
  TestEnvironment env;
  QWidget host;
  auto* view = new MonthCalendarView(&host);
  Recorder recorder;
  recorder.config = planRange();
  // The bad value has to be in the configuration before show(), since it is in the first layout
  // that the view reads it.
  if (what == "rows") recorder.config.numberOfRows = 7;
  view->setDataSource(&recorder);
  view->setDelegate(&recorder);
  // For "identifier" the prototype is left out, so the first dequeue of "day" finds none.
  if (what != "identifier") (new TestCell(view))->setReuseIdentifier("day");
  (new TestHeader(view))->setReuseIdentifier("month");
  view->resize(350, 300);
  host.resize(350, 300);
  host.show();
  return 0;
}

}  // namespace

// Builds a new view over a Recorder and compares what the view shows with what the Recorder was
// told. Many tests go to March 2024 first: 31 days from Friday to Sunday, which fill 35 cells in
// weeks from Monday and 42 in weeks from Sunday.
class TestMonthCalendarView : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  std::unique_ptr<QWidget> host;
  MonthCalendarView* view = nullptr;
  // Has to outlive host, as the view is given raw pointers to it.
  std::unique_ptr<Recorder> recorder;

  // A view of 350 x 300 with a header of 40: cells of 50 x 43.
  void makeView(const CalendarConfiguration& config, bool show = true) {
    host = std::make_unique<QWidget>();
    host->resize(350, 300);
    view = new MonthCalendarView(host.get());
    // Seven columns share the 350; six rows share 300 - 40 = 260, which is 43 and a third, so a
    // row is about 43 high.
    view->setGeometry(0, 0, 350, 300);
    recorder = std::make_unique<Recorder>();
    recorder->config = config;
    view->setDataSource(recorder.get());
    view->setDelegate(recorder.get());
    (new TestCell(view))->setReuseIdentifier("day");
    (new TestHeader(view))->setReuseIdentifier("month");
    // Without show() there is no layout yet, and the view has not asked the recorder for its
    // configuration.
    if (show) host->show();
  }

  // Follows the order of visibleCells(); the tests take first() and last() as the earliest and the
  // latest day on the page.
  QList<CalendarCellState> shownStates() const {
    QList<CalendarCellState> states;
    for (CalendarDayCell* cell : view->visibleCells()) states << *view->cellStateOf(cell);
    return states;
  }

  // Needs the first of a month and pages that begin with one, as the check compares it with the
  // page's first date. It does not suit pages that run on by weeks.
  void showMonth(const QDate& month) {
    view->scrollToDate(month.startOfDay(), false, false);
    QCOMPARE(view->pageFirstDate(view->currentPage()), month);
  }

  // In the view's coordinates, because the clicks are sent to the view and not to the cell. The
  // date has to be in view.
  QPoint centreOf(const QDate& d) const { return view->visibleCellForDate(d)->geometry().center(); }

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void init() {
    env = std::make_unique<TestEnvironment>();
  }

  void cleanup() {
    host.reset();
    recorder.reset();
    env.reset();
    // firstWeekday() sets other default locales, and later tests compare English month names.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }

  void rangeRunsFromTheStartMonthToTheEndMonth() {
    makeView(planRange());
    QCOMPARE(view->pageCount(), 14 * 12 + 3);
    QCOMPARE(view->pageFirstDate(0), date(2020, 1, 1));
    QCOMPARE(view->pageLastDate(view->pageCount() - 1), date(2034, 3, 31));
    // Dates outside the range go to the nearest end.
    QCOMPARE(view->pageForDate(date(2019, 6, 1)), 0);
    QCOMPARE(view->pageForDate(date(2040, 1, 1)), view->pageCount() - 1);
    // Pages count from 0: January 2024 is 48, March 50.
    QCOMPARE(view->pageForDate(date(2024, 3, 14)), 4 * 12 + 2);
  }

  void anEndBeforeTheStartKeepsTheStartMonth() {
    CalendarConfiguration config = planRange();
    config.endDate = QDate(2010, 5, 1).startOfDay();
    makeView(config);
    QCOMPARE(view->pageCount(), 1);
    // January 2020 begins on a Wednesday: 2 leading days, 31 of its own and 2 trailing make 35.
    QCOMPARE(view->visibleCells().size(), 35);
  }

  void configurationWaitsForTheFirstLayout() {
    makeView(planRange(), false);
    // Both calls come before the view has been laid out; they must not ask for the configuration
    // by themselves, and the scroll is kept for the first layout.
    view->reloadData();
    view->scrollToDate(QDate(2024, 3, 14).startOfDay());
    QCOMPARE(recorder->configurations, 0);
    host->show();
    QCOMPARE(recorder->configurations, 1);
    // The scroll asked for before had nothing to animate from.
    QCOMPARE(view->pageFirstDate(view->currentPage()), date(2024, 3, 1));
    QVERIFY(!view->isScrolling());
  }

  // The number counts from 1 for Sunday to 7 for Saturday, while Qt counts from 1 for Monday to 7
  // for Sunday. 1 March 2024 is a Friday, so the first cell lies 4, 5 or 6 days before it,
  // depending on the first weekday.
  void firstWeekday_data() {
    QTest::addColumn<int>("number");  // 0: none given
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("qtFirst");
    QTest::addColumn<QDate>("firstShown");
    QTest::newRow("2 is Monday") << 2 << "en_US" << int(Qt::Monday) << date(2024, 2, 26);
    QTest::newRow("1 is Sunday") << 1 << "de_DE" << int(Qt::Sunday) << date(2024, 2, 25);
    QTest::newRow("7 is Saturday") << 7 << "en_US" << int(Qt::Saturday) << date(2024, 2, 24);
    QTest::newRow("none, US locale") << 0 << "en_US" << int(Qt::Sunday) << date(2024, 2, 25);
    QTest::newRow("none, German locale") << 0 << "de_DE" << int(Qt::Monday) << date(2024, 2, 26);
  }

  void firstWeekday() {
    QFETCH(int, number);
    QFETCH(QString, locale);
    QFETCH(int, qtFirst);
    QFETCH(QDate, firstShown);
    // Comes before makeView(), because with number 0 the first weekday is taken from the default
    // locale.
    QLocale::setDefault(QLocale(locale));
    CalendarConfiguration config = planRange();
    config.firstDayOfWeek = CalendarConfiguration::weekdayFromNumber(number);
    makeView(config);
    showMonth(date(2024, 3, 1));
    QCOMPARE(int(view->firstDayOfWeek()), qtFirst);
    const auto states = shownStates();
    QCOMPARE(states.first().date.date(), firstShown);
    QCOMPARE(view->indexPathOf(view->visibleCells().first())->item, 0);
    // Every row starts on the first weekday.
    for (CalendarDayCell* cell : view->visibleCells()) {
      const auto where = *view->indexPathOf(cell);
      if (where.item % 7 == 0) QCOMPARE(int(view->cellStateOf(cell)->date.date().dayOfWeek()), qtFirst);
    }
  }

  // The sums: with Monday first 4 + 31 = 35 fills five rows and leaves 0 trailing days, or 7 to
  // reach the 42 of the grid. With Sunday first 5 + 31 = 36 needs 6 more. January 2020 with Sunday
  // first has 3 + 31 = 34 and 1 trailing day.
  void leadingAndTrailingDays_data() {
    QTest::addColumn<int>("weekday");
    QTest::addColumn<int>("inDates");
    QTest::addColumn<int>("outDates");
    QTest::addColumn<QDate>("month");
    QTest::addColumn<int>("leading");
    QTest::addColumn<int>("trailing");
    using In = CalendarConfiguration::InDates;
    using Out = CalendarConfiguration::OutDates;
    // March 2024 begins on a Friday and ends on a Sunday.
    QTest::newRow("Monday, to the row's end") << 2 << int(In::ForAllMonths) << int(Out::TillEndOfRow)
                                              << date(2024, 3, 1) << 4 << 0;
    QTest::newRow("Sunday, to the row's end") << 1 << int(In::ForAllMonths) << int(Out::TillEndOfRow)
                                              << date(2024, 3, 1) << 5 << 6;
    QTest::newRow("Monday, to the grid's end") << 2 << int(In::ForAllMonths) << int(Out::TillEndOfGrid)
                                               << date(2024, 3, 1) << 4 << 7;
    QTest::newRow("no leading or trailing days") << 1 << int(In::Off) << int(Out::Off) << date(2024, 3, 1) << 0 << 0;
    // March is not the range's first month, so its leading days are missing, but the month still
    // starts in column 5 and so keeps its 6 trailing days.
    QTest::newRow("leading days only in the first month")
        << 1 << int(In::ForFirstMonthOnly) << int(Out::TillEndOfRow) << date(2024, 3, 1) << 0 << 6;
    QTest::newRow("first month of all") << 1 << int(In::ForFirstMonthOnly) << int(Out::TillEndOfRow)
                                        << date(2020, 1, 1) << 3 << 1;
  }

  void leadingAndTrailingDays() {
    QFETCH(int, weekday);
    QFETCH(int, inDates);
    QFETCH(int, outDates);
    QFETCH(QDate, month);
    QFETCH(int, leading);
    QFETCH(int, trailing);
    CalendarConfiguration config = planRange();
    config.firstDayOfWeek = CalendarConfiguration::weekdayFromNumber(weekday);
    config.inDates = CalendarConfiguration::InDates(inDates);
    config.outDates = CalendarConfiguration::OutDates(outDates);
    makeView(config);
    showMonth(month);
    int own = 0, before = 0, after = 0;
    for (const auto& state : shownStates()) {
      if (state.belongsToThisMonth()) ++own;
      else if (state.date.date() < month) ++before;
      else ++after;
    }
    QCOMPARE(own, month.daysInMonth());
    QCOMPARE(before, leading);
    QCOMPARE(after, trailing);
    // The cells follow the weekday columns even without leading days.
    const auto cells = view->visibleCells();
    const auto first = std::find_if(cells.begin(), cells.end(),
                                    [&](CalendarDayCell* c) { return view->cellStateOf(c)->belongsToThisMonth(); });
    // Qt numbers Friday 5 and Sunday 7, so 1 March 2024 lands in column (5 - 7 + 7) % 7 = 5 with
    // Sunday first, and in (5 - 1 + 7) % 7 = 4 with Monday first.
    QCOMPARE(view->indexPathOf(*first)->item % 7,
             (month.dayOfWeek() - int(view->firstDayOfWeek()) + 7) % 7);
  }

  void positionsTellTheRangeBoundaries() {
    CalendarConfiguration config = planRange();
    config.firstDayOfWeek = CalendarConfiguration::Weekday::Sunday;
    makeView(config);
    showMonth(date(2020, 1, 1));
    // 29 December 2019 lies before the range; 1 February 2020 inside it.
    const auto states = shownStates();
    QCOMPARE(states.first().date.date(), date(2019, 12, 29));
    QCOMPARE(states.first().dateBelongsTo, Position::PreviousMonthOutsideBoundary);
    QCOMPARE(states.last().date.date(), date(2020, 2, 1));
    QCOMPARE(states.last().dateBelongsTo, Position::FollowingMonthWithinBoundary);
    showMonth(date(2024, 3, 1));
    QCOMPARE(shownStates().first().dateBelongsTo, Position::PreviousMonthWithinBoundary);
    showMonth(date(2034, 3, 1));
    // The end date is 15 March 2034, yet the boundary is the end of that month: the rest of March
    // is inside, 1 April outside.
    QCOMPARE(shownStates().last().date.date(), date(2034, 4, 1));
    QCOMPARE(shownStates().last().dateBelongsTo, Position::FollowingMonthOutsideBoundary);
    QCOMPARE(shownStates().last().text, QString("1"));
  }

  // Strict pages end with the month; the others run on by rows times 7 days from 30 December 2019.
  // So the second page starts at 6 January with one row and at 10 February with six (42 days).
  // Three strict rows reach 19 January; 12 days of January are left, and 2 of February complete
  // the 14 cells.
  void strictBoundaries_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("strict");  // -1: not given
    QTest::addColumn<bool>("expectStrict");
    QTest::addColumn<QDate>("secondPageStart");
    QTest::addColumn<int>("cells");
    // January 2020 begins on a Wednesday; weeks start on Monday.
    QTest::newRow("six rows, not given: February") << 6 << -1 << true << date(2020, 2, 1) << 35;
    QTest::newRow("one row, not given: second week") << 1 << -1 << false << date(2020, 1, 6) << 7;
    QTest::newRow("six rows, off: weeks run on") << 6 << 0 << false << date(2020, 2, 10) << 42;
    QTest::newRow("three rows, on: rest of January") << 3 << 1 << true << date(2020, 1, 20) << 14;
  }

  void strictBoundaries() {
    QFETCH(int, rows);
    QFETCH(int, strict);
    QFETCH(bool, expectStrict);
    QFETCH(QDate, secondPageStart);
    QFETCH(int, cells);
    CalendarConfiguration config = planRange();
    config.numberOfRows = rows;
    // With -1 the option stays unset, and the view decides by the number of rows: six rows are
    // strict, one row is not.
    if (strict >= 0) config.hasStrictBoundaries = strict == 1;
    makeView(config);
    QCOMPARE(view->hasStrictBoundaries(), expectStrict);
    view->scrollToPage(1, false);
    QCOMPARE(view->pageFirstDate(1), secondPageStart);
    QCOMPARE(view->visibleCells().size(), cells);
  }

  // The first word of a gesture picks the input, the rest are its values: pixels for a drag, angle
  // deltas for the wheel, key names, or a button. A wheel notch is 120, so -60 alone turns no page
  // and twice -60 adds up to one.
  void paging_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("pages");
    QTest::newRow("drag to the left") << "drag -120" << 1;
    QTest::newRow("drag to the right") << "drag 120" << -1;
    QTest::newRow("short drag springs back") << "drag -40" << 0;
    QTest::newRow("long drag moves one page only") << "drag -900" << 1;
    QTest::newRow("wheel down") << "wheel -120" << 1;
    QTest::newRow("wheel up") << "wheel 120" << -1;
    QTest::newRow("half a notch does nothing") << "wheel -60" << 0;
    QTest::newRow("two half notches") << "wheel -60 -60" << 1;
    QTest::newRow("right arrow") << "key right" << 1;
    QTest::newRow("left arrow") << "key left" << -1;
    QTest::newRow("page down twice") << "key pagedown pagedown" << 2;
    QTest::newRow("next button") << "button next" << 1;
    QTest::newRow("previous button") << "button previous" << -1;
  }

  void paging() {
    QFETCH(QString, gesture);
    QFETCH(int, pages);
    makeView(planRange());
    showMonth(date(2024, 3, 1));
    const int start = view->currentPage();
    recorder->journal.clear();
    const QStringList words = gesture.split(' ');
    if (words[0] == "drag") {
      const QPoint from(175, 150);
      const QPoint to = from + QPoint(words[1].toInt(), 0);
      QTest::mousePress(view, Qt::LeftButton, {}, from);
      for (int i = 1; i <= 4; ++i) QTest::mouseMove(view, from + (to - from) * i / 4);
      QVERIFY(view->isScrolling());
      QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    } else if (words[0] == "wheel") {
      for (int i = 1; i < words.size(); ++i) {
        // Empty pixel delta and no scroll phase, as a plain mouse wheel sends; the vertical angle
        // delta carries the turn.
        QWheelEvent wheel(QPointF(175, 150), view->mapToGlobal(QPointF(175, 150)), {}, QPoint(0, words[i].toInt()),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
      }
    } else if (words[0] == "key") {
      const std::map<QString, Qt::Key> keys{{"right", Qt::Key_Right}, {"left", Qt::Key_Left},
                                            {"pagedown", Qt::Key_PageDown}};
      // No time passes between the keys, so the second Page Down arrives while the first scroll is
      // still running and has to count from its target, not from the page on screen.
      for (int i = 1; i < words.size(); ++i) QTest::keyClick(view, keys.at(words[i]));
    } else {
      auto* button = view->findChild<QToolButton*>(words[1] == "next" ? "nextPageButton" : "previousPageButton");
      QVERIFY(button && button->isVisible() && button->isEnabled());
      QTest::mouseClick(button, Qt::LeftButton);
    }
    TestEnvironment::advance(MonthCalendarView::kScrollAnimationMs + 50);
    QVERIFY(!view->isScrolling());
    QCOMPARE(view->currentPage(), start + pages);
    QCOMPARE(view->visibleHeaders().size(), 1);
    // One callback for the whole gesture, also when two keys moved it by two pages.
    if (pages != 0) QCOMPARE(recorder->take("scrolled").size(), 1);
  }

  void pagingStopsAtTheEnds() {
    makeView(planRange());
    auto* previous = view->findChild<QToolButton*>("previousPageButton");
    auto* next = view->findChild<QToolButton*>("nextPageButton");
    view->scrollToPage(0, false);
    QVERIFY(!previous->isEnabled());
    QTest::keyClick(view, Qt::Key_Left);
    TestEnvironment::advance(500);
    QCOMPARE(view->currentPage(), 0);
    view->scrollToPage(view->pageCount() - 1, false);
    QVERIFY(!next->isEnabled());
    QVERIFY(previous->isEnabled());
  }

  void scrollToDateFollowsTheClock() {
    makeView(planRange());
    showMonth(date(2024, 3, 1));
    bool done = false;
    recorder->journal.clear();
    view->scrollToDate(QDateTime(QDate(2024, 5, 20), QTime(9, 30)), true, true, std::nullopt, 0,
                       [&] { done = true; });
    TestEnvironment::advance(100);
    QVERIFY(view->isScrolling());
    QVERIFY(!done);
    QCOMPARE(view->visibleCells().size() > 35, true);  // two pages in view on the way
    // 100 ms have passed already, so this goes past the end of the animation, where the completion
    // and the scroll callback are due.
    TestEnvironment::advance(MonthCalendarView::kScrollAnimationMs);
    QVERIFY(done);
    QCOMPARE(view->pageFirstDate(view->currentPage()), date(2024, 5, 1));
    QCOMPARE(recorder->take("scrolled"), QStringList{"scrolled 2024-05-01"});
    // Without the scroll callback asked for, none comes.
    view->scrollToDate(QDate(2024, 6, 1).startOfDay(), false, false);
    QVERIFY(recorder->take("scrolled").isEmpty());
  }

  void aFarScrollLaysOutOnlyTheLastPage() {
    makeView(planRange());
    view->scrollToPage(0, false);
    recorder->journal.clear();
    view->scrollToDate(QDate(2030, 7, 4).startOfDay());
    TestEnvironment::advance(MonthCalendarView::kScrollAnimationMs + 50);
    QCOMPARE(view->pageFirstDate(view->currentPage()), date(2030, 7, 1));
    // Cells of June and July 2030 only, not of the ten years between.
    const QStringList cells = recorder->take("cell");
    // ISO dates sort as text in the order of time, so the lines can be compared as strings. 27 May
    // is the first cell of June's page and 4 August the last of July's.
    for (const QString& line : cells) QVERIFY2(line >= "cell 2030-05-27" && line <= "cell 2030-08-04", qPrintable(line));
  }

  void reloadAsksAgainAndRequestsTheShownCells() {
    makeView(planRange());
    showMonth(date(2024, 3, 1));
    const int asked = recorder->configurations;
    recorder->journal.clear();
    bool done = false;
    recorder->config.firstDayOfWeek = CalendarConfiguration::Weekday::Sunday;
    // Without an anchor the page stays, and the completion runs before the call returns.
    view->reloadData(std::nullopt, [&] { done = true; });
    QVERIFY(done);
    QCOMPARE(recorder->configurations, asked + 1);
    QCOMPARE(view->firstDayOfWeek(), Qt::Sunday);
    QCOMPARE(recorder->take("header"), QStringList{"header 2024-03-01"});
    QCOMPARE(view->visibleCells().size(), 42);
    QCOMPARE(view->pageFirstDate(view->currentPage()), date(2024, 3, 1));
    // With an anchor, its page.
    recorder->journal.clear();
    view->reloadData(QDate(2025, 12, 25).startOfDay());
    QCOMPARE(view->pageFirstDate(view->currentPage()), date(2025, 12, 1));
    // Weeks now start on Sunday and 1 December 2025 is a Monday, so one November day leads.
    QCOMPARE(recorder->take("cell").first(), QString("cell 2025-11-30"));
  }

  void aReloadFromACellCallbackWaitsForThePage() {
    makeView(planRange());
    showMonth(date(2024, 3, 1));
    int reloads = 0;
    recorder->onCell = [&](MonthCalendarView* v, const CalendarCellState& state) {
      // The hook counts the requests for 10 March and reloads on the first. Two in total means one
      // pass for the outer reload and one for the postponed one; run on the spot, the inner reload
      // would refill the cells under the loop still asking for them.
      if (state.date.date() == date(2024, 3, 10) && reloads++ == 0) v->reloadData();
    };
    view->reloadData();
    QCOMPARE(reloads, 2);
    QCOMPARE(view->visibleCells().size(), 35);
    QCOMPARE(view->visibleCellForDate(date(2024, 3, 31))->isVisible(), true);
  }

  void headersComeFromTheDelegate() {
    makeView(planRange());
    showMonth(date(2024, 2, 1));
    const auto headers = view->visibleHeaders();
    QCOMPARE(headers.size(), 1);
    auto* header = static_cast<TestHeader*>(headers.first());
    QCOMPARE(header->first, date(2024, 2, 1));
    QCOMPARE(header->last, date(2024, 2, 29));
    QCOMPARE(header->geometry(), QRect(0, 0, 350, 40));
    // Starts below the header of 40. Once the header is gone the six rows share the full 300,
    // which makes them 50 high.
    QCOMPARE(view->visibleCells().first()->geometry(), QRect(0, 40, 50, 43));
    QCOMPARE(view->accessibleDescription(), QString("February 2024"));

    recorder->headerHeight.reset();
    view->reloadData();
    QVERIFY(view->visibleHeaders().isEmpty());
    QCOMPARE(view->visibleCells().first()->geometry(), QRect(0, 0, 50, 50));
    QVERIFY(!view->findChild<QToolButton*>("nextPageButton")->isVisible());
  }

  void selectionTellsTheDelegate() {
    makeView(planRange());
    showMonth(date(2024, 3, 1));
    recorder->journal.clear();
    view->selectDates(QDateTime(QDate(2024, 3, 14), QTime(14, 0)), QDateTime(QDate(2024, 3, 14), QTime(14, 0)));
    QCOMPARE(recorder->take(""), QStringList{"select 2024-03-14 cell on"});
    // Selecting it again tells again; another date replaces it.
    view->selectDates(QDate(2024, 3, 14).startOfDay(), QDate(2024, 3, 14).startOfDay());
    view->selectDates(QDate(2024, 5, 2).startOfDay(), QDate(2024, 5, 2).startOfDay());
    // With single selection the old date is deselected before the new one is selected. 2 May is
    // not on the March page, hence "nocell".
    QCOMPARE(recorder->take(""), (QStringList{"select 2024-03-14 cell on", "deselect 2024-03-14 cell off",
                                              "select 2024-05-02 nocell on"}));
    // Without the delegate asked for, silently.
    view->selectDates(QDate(2024, 3, 3).startOfDay(), QDate(2024, 3, 3).startOfDay(), false);
    // Silent for 2 May as well, which the new selection replaced.
    QVERIFY(recorder->journal.isEmpty());
    QCOMPARE(view->selectedDates(), QList<QDateTime>{QDate(2024, 3, 3).startOfDay()});
    QVERIFY(view->cellStateOf(view->visibleCellForDate(date(2024, 3, 3)))->isSelected);
    view->deselectAllDates();
    QCOMPARE(recorder->take(""), QStringList{"deselect 2024-03-03 cell off"});
    QVERIFY(view->selectedDates().isEmpty());
  }

  void severalDatesWhenAllowed() {
    makeView(planRange());
    showMonth(date(2024, 3, 1));
    view->setAllowsMultipleSelection(true);
    // Three dates. The next call keeps them because its last argument is true, giving four; the
    // one after passes false and starts over with one.
    view->selectDates(QDate(2024, 3, 4).startOfDay(), QDate(2024, 3, 6).startOfDay());
    view->selectDates(QDate(2024, 3, 20).startOfDay(), QDate(2024, 3, 20).startOfDay(), true, true);
    QCOMPARE(view->selectedDates().size(), 4);
    view->selectDates(QDate(2024, 3, 21).startOfDay(), QDate(2024, 3, 21).startOfDay(), true, false);
    QCOMPARE(view->selectedDates(), QList<QDateTime>{QDate(2024, 3, 21).startOfDay()});
    recorder->journal.clear();
    view->deselectAllDates();
    QCOMPARE(recorder->take("deselect").size(), 1);
    // A click toggles.
    QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(date(2024, 3, 8)));
    QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(date(2024, 3, 9)));
    QCOMPARE(view->selectedDates().size(), 2);
    QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(date(2024, 3, 8)));
    QCOMPARE(view->selectedDates(), QList<QDateTime>{QDate(2024, 3, 9).startOfDay()});
  }

  void aClickSelectsTheDay() {
    makeView(planRange());
    showMonth(date(2024, 3, 1));
    view->selectDates(QDate(2024, 3, 14).startOfDay(), QDate(2024, 3, 14).startOfDay(), false);
    recorder->journal.clear();
    QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(date(2024, 3, 20)));
    QCOMPARE(recorder->take(""), (QStringList{"highlight 2024-03-20", "unhighlight 2024-03-20",
                                              "deselect 2024-03-14 cell off", "select 2024-03-20 cell on"}));
    // Again on the selected day: the delegate hears of it again.
    QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(date(2024, 3, 20)));
    QCOMPARE(recorder->take("select"), QStringList{"select 2024-03-20 cell on"});
    // A cell that takes no clicks.
    view->visibleCellForDate(date(2024, 3, 21))->setUserInteractionEnabled(false);
    QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(date(2024, 3, 21)));
    QVERIFY(recorder->journal.isEmpty());
    QCOMPARE(view->selectedDates(), QList<QDateTime>{QDate(2024, 3, 20).startOfDay()});
  }

  void aDragIsNoClick() {
    makeView(planRange());
    showMonth(date(2024, 3, 1));
    const QPoint from = centreOf(date(2024, 3, 20));
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    // 30 pixels to the left are enough to count as a drag, so the release ends a scroll and does
    // not select.
    QTest::mouseMove(view, from + QPoint(-30, 0));
    QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(-30, 0));
    TestEnvironment::advance(500);
    QVERIFY(recorder->take("select").isEmpty());
    QVERIFY(view->selectedDates().isEmpty());
  }

  void willDisplayTellsTheSelectionTheCellCallbackMade() {
    makeView(planRange());
    showMonth(date(2024, 2, 1));
    recorder->onCell = [](MonthCalendarView* v, const CalendarCellState& state) {
      // 5 March is first requested for the March page, as February's ends with 3 March. The
      // selection falls between the request of the cell and its display, so willDisplayCell() must
      // get a state read afresh and not the one given to cellForDate().
      if (state.date.date() == date(2024, 3, 5)) v->selectDates(state.date, state.date);
    };
    recorder->journal.clear();
    view->scrollToNextPage(false);
    QCOMPARE(recorder->take("display selected"), (QStringList{"display selected 2024-03-05"}));
  }

  void onlyThePagesInViewHoldCells() {
    makeView(planRange());
    view->scrollToPage(0, false);
    int maxShown = 0;
    // Alternates jumps with animated scrolls, 150 pages in total, so that cells are given back and
    // taken again in both ways.
    for (int i = 0; i < 150; ++i) {
      if (i % 2) {
        view->scrollToNextPage(false);
      } else {
        QTest::keyClick(view, Qt::Key_Right);
        TestEnvironment::advance(120);  // mid-way: two pages in view
        maxShown = std::max<int>(maxShown, int(view->visibleCells().size()));
        TestEnvironment::advance(MonthCalendarView::kScrollAnimationMs);
      }
      QVERIFY(view->visibleHeaders().size() == 1);
    }
    QCOMPARE(view->currentPage(), 150);
    // A page has at most 42 cells, so this shows that two pages were caught in view. The bound
    // below, 84, is then two full pages.
    QVERIFY(maxShown > 42);
    QVERIFY2(view->cellsHeld() <= 2 * 42, qPrintable(QString::number(view->cellsHeld())));
    QVERIFY(view->headersHeld() <= 2);
    // Held cells beyond the shown ones wait hidden.
    int hidden = 0;
    for (auto* cell : view->findChildren<TestCell*>())
      if (!cell->isVisible()) ++hidden;
    // The prototype is a child of the view as well, but it is neither shown nor counted by
    // cellsHeld().
    QCOMPARE(hidden, view->cellsHeld() - int(view->visibleCells().size()) + 1);  // + the prototype
    QVERIFY(view->findChildren<TestCell*>().first()->reuses >= 0);
  }

  void keyboardAndScreenReaders() {
    makeView(planRange());
    QCOMPARE(view->focusPolicy(), Qt::StrongFocus);
    QVERIFY(!view->accessibleName().isEmpty());
    showMonth(date(2024, 3, 1));
    QCOMPARE(view->accessibleDescription(), QString("March 2024"));
    for (const char* name : {"previousPageButton", "nextPageButton"}) {
      auto* button = view->findChild<QToolButton*>(name);
      QVERIFY(!button->accessibleName().isEmpty());
    }
  }

  void aNewTimeZoneGivesNewMidnights() {
    // The view keeps the midnights it has worked out; they must follow the
    // desktop's zone when it changes.
    const QByteArray zone = qgetenv("TZ");
    // Runs also when a failed check returns early, or the zone would leak into later tests. A null
    // value means the variable was not set, which is not the same as empty, so it is removed
    // again.
    auto restore = qScopeGuard([&] {
      if (zone.isNull())
        qunsetenv("TZ");
      else
        qputenv("TZ", zone);
    });
    qputenv("TZ", "UTC");
    makeView(planRange());
    showMonth(date(2024, 3, 1));
    QCOMPARE(shownStates().first().date.offsetFromUtc(), 0);
    qputenv("TZ", "America/New_York");
    // Paging away and back fills the March page anew, which is when its midnights are asked for
    // again.
    view->scrollToNextPage(false);
    view->scrollToPreviousPage(false);
    for (const auto& state : shownStates()) {
      QCOMPARE(state.date, state.date.date().startOfDay());
      // New York is 5 hours behind UTC until 10 March 2024 and 4 hours from then on; the page has
      // days of both.
      QVERIFY(state.date.offsetFromUtc() <= -4 * 3600);
    }
  }

  void shadowIsPaintedUnderTheMarks() {
    CalendarDayCell cell;
    cell.resize(50, 50);
    auto* mark = new CalendarDayMark(&cell);
    // Covers the rows 10 to 39. The sample at row 42 lies below it, so paint found there comes
    // from the shadow, shifted down by 2 and spread by its radius of 4.
    mark->setGeometry(10, 10, 30, 30);
    mark->setBackgroundColor(Qt::white);
    cell.setShadowColor(Qt::black);
    cell.setShadowRadius(4);
    cell.setShadowOffset(QPointF(0, 2));
    auto below = [&] {
      QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      // Leaves out the window background, which could make the sample opaque on its own.
      cell.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
      return qAlpha(image.pixel(25, 42));
    };
    QCOMPARE(below(), 0);
    cell.setShadowOpacity(10.0f);  // counts as fully opaque
    QVERIFY(below() > 0);
    QVERIFY(!cell.graphicsEffect());
    cell.setMasksToBounds(true);
    // Clipping to the bounds turns the shadow off, even with the opacity set above.
    QVERIFY(!cell.showsShadow());
    QCOMPARE(below(), 0);
  }

  void programmingErrorsStopTheProcess_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown reuse identifier") << "identifier" << "no day cell prototype with reuse identifier \"day\"";
    QTest::newRow("too many rows") << "rows" << "7 rows";
  }

  void programmingErrorsStopTheProcess() {
    QFETCH(QString, what);
    QFETCH(QString, message);
    // Runs this program again as a child, where main() hands the word to runFatal(); a fatal error
    // here would end the test run itself.
    const StoppedChild child = runStoppingChild(what);
    QVERIFY2(child.stopped, child.output.constData());
    QVERIFY2(child.output.contains(message.toUtf8()), child.output.constData());
  }
};

int main(int argc, char** argv) {
  // Checked before the tests run, as qExec() would take "--fatal" for an option of its own.
  if (argc == 3 && QByteArray(argv[1]) == "--fatal") {
    QApplication app(argc, argv);
    return runFatal(QString::fromLocal8Bit(argv[2]));
  }
  QApplication app(argc, argv);
  TestMonthCalendarView test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_monthcalendarview.moc"
