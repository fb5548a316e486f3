/*
 * Shows a month calendar as a row or column of pages and turns mouse, wheel and keyboard input
 * into scrolling and selection. A reload asks the data source for a configuration, builds pages_
 * from it and lays out the pages that position_, a fractional page number, brings into view. Cells
 * and headers come from the delegate, sit in shown_ while in view and go back to pools for reuse.
 * While busy_ is above zero, reloads, layouts and scrolls to a date asked for by callbacks are
 * only noted, and runPending() carries them out afterwards. Scrolls pass through startScroll(),
 * and selection changes through select() and deselect(), which tell the delegate.
 */
#include "Calendar/MonthCalendarView.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "Calendar/CalendarAccessible.h"
#include "Calendar/CalendarDataSource.h"
#include "Calendar/CalendarDayCell.h"
#include "Calendar/CalendarMonthHeader.h"
#include "Core/Clock.h"

// What lies over the pages: the scroll indicator while a scroll runs and the
// focus ring after keyboard focus. Hidden whenever it has nothing to paint,
// so a page at rest costs nothing extra.
class CalendarOverlay : public QWidget {
 public:
  explicit CalendarOverlay(MonthCalendarView* view) : QWidget(view), view_(view) {
    setObjectName(QStringLiteral("calendarOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

  bool wantsFocusRing() const { return view_->keyboardFocus_ && view_->hasFocus(); }
  bool wantsIndicator() const {
    const bool shows = view_->direction_ == Qt::Horizontal ? view_->showsHorizontalIndicator_
                                                           : view_->showsVerticalIndicator_;
    // A single page has nowhere to scroll, and the paint code divides by pageCount() - 1.
    return shows && view_->isScrolling() && view_->pageCount() > 1;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (wantsFocusRing()) {
      p.setPen(QPen(palette().color(QPalette::Highlight), 2));
      p.setBrush(Qt::NoBrush);
      // Around the day the keyboard is on, or the whole calendar while that
      // day is not in view.
      const CalendarDayCell* cell = view_->shownCell(view_->focusDate_, nullptr);
      // The content layer and this overlay both cover the view's whole rectangle, so the cell's
      // geometry can be used here as it is.
      const QRectF ring = cell ? QRectF(cell->geometry()) : QRectF(rect());
      p.drawRoundedRect(ring.adjusted(1, 1, -1, -1), 6, 6);
    }
    if (wantsIndicator()) {
      const bool horizontal = view_->direction_ == Qt::Horizontal;
      const qreal length = horizontal ? width() : height();
      const qreal bar = std::max<qreal>(24, length / view_->pageCount());
      // The bar travels the length left over beside it. At 300 points and 12 pages the bar is 25
      // long, and on page 11, the last, it starts at 275 and ends flush.
      const qreal at = (length - bar) * view_->position_ / (view_->pageCount() - 1);
      QColor color = palette().color(QPalette::WindowText);
      color.setAlpha(90);
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      const QRectF r = horizontal ? QRectF(at, height() - 5, bar, 3) : QRectF(width() - 5, at, 3, bar);
      p.drawRoundedRect(r, 1.5, 1.5);
    }
  }

 private:
  MonthCalendarView* view_;
};

namespace {

constexpr qreal kDragPageFraction = 0.2;  // of a page, to move on to the next one
// Positions are sums of fractions, so two that differ by less than this count as the same place.
constexpr qreal kEpsilon = 1e-6;

QDate localDate(const QDateTime& moment) { return moment.toLocalTime().date(); }

QDate monthFirst(const QDate& date, const QCalendar& calendar) {
  const QCalendar::YearMonthDay parts = calendar.partsFromDate(date);
  return calendar.dateFromParts(parts.year, parts.month, 1);
}

QDate monthLast(const QDate& date, const QCalendar& calendar) {
  const QCalendar::YearMonthDay parts = calendar.partsFromDate(date);
  return calendar.dateFromParts(parts.year, parts.month, calendar.daysInMonth(parts.month, parts.year));
}

// Going through the last day keeps this right for months of different lengths and across the turn
// of a year.
QDate nextMonthFirst(const QDate& first, const QCalendar& calendar) {
  return monthLast(first, calendar).addDays(1);
}

// Fast at first, slow at the end: halfway through the time, 1 - 0.5^3 = 0.875 of the way is done.
qreal easeOut(qreal t) { return 1 - std::pow(1 - t, 3); }

// The list is moved aside before anything runs, so a block may add to the same list without
// upsetting the loop; what it adds waits for the next run. Empty functions are skipped, which lets
// callers pass on a completion they were not given.
void runAll(std::vector<std::function<void()>>& blocks) {
  auto pending = std::move(blocks);
  blocks.clear();
  for (auto& block : pending)
    if (block) block();
}

}  // namespace

MonthCalendarView::MonthCalendarView(QWidget* parent) : QWidget(parent) {
  CalendarAccessible::installFactory();
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(tr("Month calendar"));

  // Cells and headers live in their own layer, under the buttons, and leave
  // every mouse event to the view, which tells clicks from drags.
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("calendarContent"));
  content_->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto makeButton = [this](const char* name, const QString& label) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);  // the arrow keys do the same from the view
    button->setAccessibleName(label);
    button->setToolTip(label);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() * 1.8);
    button->setFont(font);
    return button;
  };
  previousButton_ = makeButton("previousPageButton", tr("Previous month"));
  nextButton_ = makeButton("nextPageButton", tr("Next month"));
  connect(previousButton_, &QToolButton::clicked, this, [this] { scrollToPreviousPage(true); });
  connect(nextButton_, &QToolButton::clicked, this, [this] { scrollToNextPage(true); });
  // Made after the content layer and the buttons, so it is stacked above them.
  overlay_ = new CalendarOverlay(this);
  overlay_->hide();
  // Comes last because it sets the button texts and lays out, which needs the children made above.
  setScrollDirection(Qt::Horizontal);
}

MonthCalendarView::~MonthCalendarView() {
  // The owed completions belong to callers that may be going away too.
  animationCompletions_.clear();
  // With the completions cleared, the list this returns is empty and no caller's block runs.
  stopAnimation();
  // The cells go while the pools that track them still exist.
  delete content_;
}

// extent(), headerRect() and slotRect() read direction_, so the new layout puts the pages along
// the other axis.
void MonthCalendarView::setScrollDirection(Qt::Orientation direction) {
  direction_ = direction;
  const bool horizontal = direction == Qt::Horizontal;
  previousButton_->setText(horizontal ? QStringLiteral("\u2039") : QStringLiteral("\u02C4"));
  nextButton_->setText(horizontal ? QStringLiteral("\u203A") : QStringLiteral("\u02C5"));
  relayout();
}

void MonthCalendarView::setShowsHorizontalScrollIndicator(bool shows) {
  showsHorizontalIndicator_ = shows;
  updateControls();
}

void MonthCalendarView::setShowsVerticalScrollIndicator(bool shows) {
  showsVerticalIndicator_ = shows;
  updateControls();
}

// Layout waits until the view is visible and has an area. Requests that come earlier are kept and
// served from showEvent() or resizeEvent().
bool MonthCalendarView::isReady() const { return isVisible() && width() > 0 && height() > 0; }

// ---- configuration and pages ------------------------------------------------

void MonthCalendarView::reloadData(std::optional<QDateTime> anchorDate, std::function<void()> completion) {
  // The anchor waits for the reload to run. A later call with an anchor replaces it, and one
  // without leaves it in place.
  if (anchorDate) anchor_ = localDate(*anchorDate);
  // Several requests before a reload share that one reload, and their completions run together
  // after it.
  if (completion) reloadCompletions_.push_back(std::move(completion));
  reloadPending_ = true;
  // When called from a callback during a layout or reload, the request stays noted and
  // runPending() picks it up.
  if (isReady() && !busy_) performReload();
}

// Asks for the configuration afresh, settles which page is in view and lays it out, then runs the
// callbacks that were owed. The position is fixed before the layout so that the delegate is asked
// only for cells of the final page.
void MonthCalendarView::performReload() {
  collectPrototypes();
  ++busy_;
  // Cleared before the data source is asked, so a reload requested during this one is not lost.
  reloadPending_ = false;
  // Read before releaseAllShown() empties shown_.
  const bool wasShowing = !shown_.empty();
  configure();
  // With shown_ empty, the layout below fills its pages through the delegate again; pages left in
  // it would only be moved.
  releaseAllShown();

  std::optional<PendingScroll> settled;
  // An anchor jumps straight to its page without scroll notifications. A running animation would
  // pull the position away again, so it is stopped and its completions are run.
  if (anchor_) {
    auto owed = stopAnimation();
    runAll(owed);
    position_ = pageForDate(*anchor_);
    anchor_.reset();
  }
  // Before anything was shown there is nothing to animate from.
  if (pendingScroll_ && !(wasShowing && pendingScroll_->animated)) {
    // The scroll becomes part of this layout instead of an animation. One that can animate stays
    // in pendingScroll_ for runPending() to start.
    settled = std::move(pendingScroll_);
    pendingScroll_.reset();
    auto owed = stopAnimation();
    // Completions of the scroll being replaced go first, so callers hear back in the order they
    // asked.
    settled->completions.insert(settled->completions.begin(), owed.begin(), owed.end());
    position_ = pageForDate(settled->date);
  }
  // The new configuration may have fewer pages: from page 11, a range cut to three pages leaves
  // the view on page 2. An animation is stopped only when its target page is gone.
  const qreal lastPage = std::max(0, pageCount() - 1);
  if (animation_ && animationTarget_ > lastPage) {
    auto owed = stopAnimation();
    runAll(owed);
  }
  position_ = std::clamp(position_, 0.0, lastPage);
  relayoutNow();
  // Released before the callbacks run, so a completion can scroll or reload straight away.
  --busy_;

  if (settled) finishScroll(settled->trigger, std::move(settled->completions));
  runAll(reloadCompletions_);
  runPending();
}

void MonthCalendarView::configure() {
  if (!dataSource_) {
    // Nothing to show until somebody says what.
    config_ = CalendarConfiguration();
    pages_.clear();
    headerHeight_ = 0;
    configured_ = true;
    return;
  }
  // qFatal() ends the program, so the code below may rely on what these checks hold: valid dates
  // and calendar, and a row count from 1 to 6 that can serve as a divisor.
  CalendarConfiguration next = dataSource_->configureCalendar(this);
  if (!next.startDate.isValid()) qFatal("MonthCalendarView: the configuration's start date is not a valid date");
  if (!next.endDate.isValid()) qFatal("MonthCalendarView: the configuration's end date is not a valid date");
  if (next.numberOfRows < 1 || next.numberOfRows > 6)
    qFatal("MonthCalendarView: the configuration asks for %d rows; 1 to 6 fit a page", next.numberOfRows);
  if (!next.calendar.isValid()) qFatal("MonthCalendarView: the configuration's calendar is not valid");
  config_ = next;
  // Must be emptied here, since the kept day starts belong to the previous configuration.
  dayStarts_.clear();
  strict_ = config_.hasStrictBoundaries.value_or(config_.numberOfRows > 1);
  firstWeekday_ = config_.firstDayOfWeek ? CalendarConfiguration::toQtDayOfWeek(*config_.firstDayOfWeek)
                                         : QLocale().firstDayOfWeek();
  buildPages();
  headerHeight_ = 0;
  // Asked once per configuration, after the pages exist. A negative height counts as none.
  if (delegate_)
    if (const auto size = delegate_->monthSizes(this)) headerHeight_ = std::max<qreal>(0, size->headerHeight);
  configured_ = true;
  placeControls();
}

// Cuts the configured range into pages of numberOfRows weeks. Each page records where its grid
// starts, which month it belongs to, which days are its own and which neighbouring days get cells.
// Page order follows the dates, and pageForDate() relies on that.
void MonthCalendarView::buildPages() {
  pages_.clear();
  const QCalendar& calendar = config_.calendar;
  const QDate start = localDate(config_.startDate);
  // An end before the start leaves the start's month alone.
  const QDate end = std::max(start, localDate(config_.endDate));
  rangeFirst_ = monthFirst(start, calendar);
  rangeLast_ = monthLast(end, calendar);
  const int rows = config_.numberOfRows;
  const int perPage = rows * 7;

  // Number of slots before the first day, with Qt's weekdays from Monday 1 to Sunday 7. A month
  // starting on a Wednesday has (3 - 7 + 7) % 7 = 3 of them in weeks from Sunday, and 2 in weeks
  // from Monday.
  auto leadingDays = [&](const QDate& first) { return (first.dayOfWeek(calendar) - int(firstWeekday_) + 7) % 7; };
  // The item index just past the last trailing day, or 0 for no trailing days.
  auto trailingEnd = [&](const Page& page) {
    if (page.monthLast > page.gridStart.addDays(perPage - 1)) return 0;  // the month goes on after this page
    switch (config_.outDates) {
      case CalendarConfiguration::OutDates::TillEndOfRow:
        // Rounds up to the end of the row holding the month's last day. A last day on item 32
        // gives (32 / 7 + 1) * 7 = 35, so items 33 and 34 get cells; one on item 34 also gives 35,
        // and nothing follows it.
        return int(page.gridStart.daysTo(page.monthLast) / 7 + 1) * 7;
      case CalendarConfiguration::OutDates::TillEndOfGrid:
        return perPage;
      case CalendarConfiguration::OutDates::Off:
        break;
    }
    return 0;
  };
  auto addPages = [&](const QDate& first, const QDate& last, bool leadingAllowed) {
    const int lead = leadingDays(first);
    // Whole weeks and then whole pages, both rounded up. Three leading slots and 30 days make (3 +
    // 29 + 1 + 6) / 7 = 5 weeks, which is one page of six rows or three pages of two.
    const int weeks = int((lead + first.daysTo(last) + 1 + 6) / 7);
    const int count = (weeks + rows - 1) / rows;
    for (int i = 0; i < count; ++i) {
      Page page;
      // Counted from the month's first week, so later pages of the same month carry on where the
      // one before ended.
      page.gridStart = first.addDays(-lead + qint64(i) * perPage);
      page.monthFirst = first;
      page.monthLast = last;
      // The days of the month that fall on this page. Own ranges ascend and do not overlap, even
      // where the grids of two pages show the same date.
      page.ownFirst = std::max(page.gridStart, first);
      page.ownLast = std::min(page.gridStart.addDays(perPage - 1), last);
      // Only a month's first page can start before the month does.
      page.leading = i == 0 && leadingAllowed;
      page.trailingEnd = trailingEnd(page);
      pages_.push_back(page);
    }
  };

  using InDates = CalendarConfiguration::InDates;
  // Each month starts on a new page, so a week shared by two months can appear at the end of one
  // page and again at the start of the next.
  if (strict_) {
    // The validity test ends the loop if the calendar has no further month to give.
    for (QDate first = rangeFirst_; first.isValid() && first <= rangeLast_; first = nextMonthFirst(first, calendar)) {
      const bool leading = config_.inDates == InDates::ForAllMonths ||
                           (config_.inDates == InDates::ForFirstMonthOnly && first == rangeFirst_);
      addPages(first, monthLast(first, calendar), leading);
    }
  } else {
    // Weeks run on across months; every date of the range is the page's own.
    addPages(rangeFirst_, rangeLast_, config_.inDates != InDates::Off);
  }
}

// The page nearest to the position: 1.4 gives page 1 and 1.6 gives page 2. With no pages it is -1,
// which pageFirstDate(), pageLastDate() and pageTitle() answer with an empty value.
int MonthCalendarView::currentPage() const {
  if (pages_.empty()) return -1;
  return std::clamp(int(std::lround(position_)), 0, pageCount() - 1);
}

QDate MonthCalendarView::pageFirstDate(int page) const {
  if (page < 0 || page >= pageCount()) return {};
  return pages_[size_t(page)].ownFirst;
}

QDate MonthCalendarView::pageLastDate(int page) const {
  if (page < 0 || page >= pageCount()) return {};
  return pages_[size_t(page)].ownLast;
}

// Finds the page that has the date among its own days. Dates before the range, and invalid ones,
// give the first page; dates after it give the last. With no pages the answer is also 0, so check
// pages_ before using it as an index.
int MonthCalendarView::pageForDate(const QDate& date) const {
  if (pages_.empty()) return 0;
  if (!date.isValid() || date <= pages_.front().ownLast) return 0;
  // Looks for the first page that does not end before the date. With pages for January, February
  // and March, 10 February passes over January and stops at page 1.
  const auto it = std::lower_bound(pages_.begin(), pages_.end(), date,
                                   [](const Page& page, const QDate& d) { return page.ownLast < d; });
  if (it == pages_.end()) return pageCount() - 1;
  return int(it - pages_.begin());
}

// Decides whether a slot gets a cell: days of the page's month do, earlier ones when the page
// takes leading days, later ones up to trailingEnd. populatePage() and visibleDates() both use it,
// so the reported dates match the slots that are filled.
bool MonthCalendarView::slotHasCell(const Page& page, int item) const {
  const QDate date = page.gridStart.addDays(item);
  if (date < page.monthFirst) return page.leading;
  if (date > page.monthLast) return item < page.trailingEnd;
  return true;
}

// The boundary is the configured range, not the page. With a range from March to May, 28 February
// on the March page lies outside it, while 31 March on the April page lies within.
CalendarCellState::MonthPosition MonthCalendarView::positionOf(const Page& page, const QDate& date) const {
  using P = CalendarCellState::MonthPosition;
  if (date < page.monthFirst) return date >= rangeFirst_ ? P::PreviousMonthWithinBoundary : P::PreviousMonthOutsideBoundary;
  if (date > page.monthLast) return date <= rangeLast_ ? P::FollowingMonthWithinBoundary : P::FollowingMonthOutsideBoundary;
  return P::ThisMonth;
}

QDateTime MonthCalendarView::dayStart(const QDate& date) const {
  // Working out a local midnight costs the C library a look at the
  // system's zone file, and a page change asks for each shown date several
  // times over, again whenever a page comes back. A local time stands for
  // the wall clock and is resolved against the zone in force when it is
  // read, so the kept ones follow a change of zone; the next configuration
  // starts afresh all the same.
  if (const auto found = dayStarts_.constFind(date); found != dayStarts_.cend()) return *found;
  // A full cache is dropped whole; the cost is only working the dates out again.
  if (dayStarts_.size() >= kDayStartsKept) dayStarts_.clear();
  return *dayStarts_.insert(date, date.startOfDay());
}

// The page must exist, as no check is made here. The day number comes from the configured
// calendar, and the selection is read at this moment, so a state kept across a callback may be out
// of date.
CalendarCellState MonthCalendarView::stateFor(int page, int item) const {
  const Page& p = pages_[size_t(page)];
  const QDate date = p.gridStart.addDays(item);
  CalendarCellState state;
  state.date = dayStart(date);
  state.text = QString::number(date.day(config_.calendar));
  state.dateBelongsTo = positionOf(p, date);
  state.isSelected = selected_.count(date) > 0;
  return state;
}

// ---- layout -------------------------------------------------------------------

qreal MonthCalendarView::extent() const { return direction_ == Qt::Horizontal ? width() : height(); }

QRect MonthCalendarView::headerRect(int page) const {
  // The page's distance from the position, in pixels. With a width of 400 and a position of 2.25,
  // page 2 starts at -100 and page 3 at 300. slotRect() uses the same formula, so a header and its
  // cells move as one.
  const int origin = int(std::lround((page - position_) * extent()));
  const int h = std::min(height(), int(std::lround(headerHeight_)));
  return direction_ == Qt::Horizontal ? QRect(origin, 0, width(), h) : QRect(0, origin, width(), h);
}

QRect MonthCalendarView::slotRect(int page, int item) const {
  const int rows = config_.numberOfRows;
  const int row = item / 7;
  const int column = item % 7;
  const int origin = int(std::lround((page - position_) * extent()));
  // A header taller than the view is cut to its height, which keeps the grid height from going
  // negative.
  const int gridTop = std::min(height(), int(std::lround(headerHeight_)));
  const int gridHeight = height() - gridTop;
  // Rounded edges, so the cells tile the page without gaps.
  const int left = int(std::lround(column * width() / 7.0));
  // Computed just as the left edge of the next column is. At a width of 100 the edges fall on 0,
  // 14, 29 and 43, so columns are 14 or 15 wide and meet exactly.
  const int right = int(std::lround((column + 1) * width() / 7.0));
  const int top = gridTop + int(std::lround(row * gridHeight / double(rows)));
  const int bottom = gridTop + int(std::lround((row + 1) * gridHeight / double(rows)));
  QRect r(left, top, right - left, bottom - top);
  return direction_ == Qt::Horizontal ? r.translated(origin, 0) : r.translated(0, origin);
}

// Lays out now, or notes the wish when a layout or reload is already under way. The delegate is
// called during layout and may call back in, so doing it at once would change shown_ in the middle
// of a loop.
void MonthCalendarView::relayout() {
  if (busy_) {
    relayoutPending_ = true;
    return;
  }
  ++busy_;
  relayoutNow();
  --busy_;
  runPending();
}

// The layout itself. The caller must hold busy_ and call runPending() after releasing it.
void MonthCalendarView::relayoutNow() {
  relayoutPending_ = false;
  content_->setGeometry(rect());
  std::set<int> wanted;
  if (configured_ && !pages_.empty() && extent() > 0 && isReady()) {
    const int last = pageCount() - 1;
    // The pages touched by the position: 1.0 needs page 1 alone, 1.4 needs pages 1 and 2. The
    // small margin makes 0.9999999 count as page 1 instead of bringing in page 0 for an invisible
    // sliver.
    const int first = std::clamp(int(std::floor(position_ + kEpsilon)), 0, last);
    const int end = std::clamp(int(std::ceil(position_ - kEpsilon)), 0, last);
    for (int page = first; page <= end; ++page) wanted.insert(page);
  }
  // Pages leaving the view are released first, so their cells are in the pools when the new pages
  // ask for some.
  for (auto it = shown_.begin(); it != shown_.end();) {
    if (wanted.count(it->first)) {
      ++it;
      continue;
    }
    releasePage(it->second);
    it = shown_.erase(it);
  }
  for (int page : wanted) {
    // A page coming into view is filled by the delegate; one already there is only moved, so a
    // scroll step within the same pages asks for no cells.
    auto [it, inserted] = shown_.try_emplace(page);
    if (inserted) populatePage(page, it->second);
    else placePage(page, it->second);
  }
  updateControls();
  // The focused day's cell may have just come into view or left it.
  announceFocus();
}

void MonthCalendarView::populatePage(int page, ShownPage& shown) {
  const Page& p = pages_[size_t(page)];
  // Slots start out null and stay so where no cell belongs. Lookups made from the callbacks below
  // then find either a finished entry or null.
  shown.cells.assign(size_t(slotCount()), nullptr);
  if (!delegate_) return;
  if (headerHeight_ > 0) {
    // With pages per month the header spans the whole month, even when the page shows only some of
    // its weeks. Otherwise it spans the page's own days.
    const QDate first = strict_ ? p.monthFirst : p.ownFirst;
    const QDate last = strict_ ? p.monthLast : p.ownLast;
    if (CalendarMonthHeader* header = delegate_->headerForDateRange(this, dayStart(first), dayStart(last), {page, 0})) {
      // Geometry is relative to the content layer, so a header with another parent is moved there
      // first.
      if (header->parentWidget() != content_) header->setParent(content_);
      header->setGeometry(headerRect(page));
      header->show();
      shown.header = header;
    }
  }
  // Item order, as a grid asks for its cells: what the delegate does in one
  // cell callback may depend on the cells it configured before.
  for (int item = 0; item < slotCount(); ++item) {
    if (!slotHasCell(p, item)) continue;
    const CalendarCellState state = stateFor(page, item);
    CalendarDayCell* cell = delegate_->cellForDate(this, state.date, state, {page, item});
    if (!cell)
      qFatal("MonthCalendarView: the delegate made no day cell for %s",
             qPrintable(state.date.date().toString(Qt::ISODate)));
    if (cell->parentWidget() != content_) cell->setParent(content_);
    cell->setGeometry(slotRect(page, item));
    // Recorded before willDisplayCell, so the delegate can already look the cell up by date or ask
    // for its state.
    shown.cells[size_t(item)] = cell;
    // The cell callback may have changed the selection: tell what holds now.
    delegate_->willDisplayCell(this, cell, state.date, stateFor(page, item), {page, item});
    cell->show();
  }
}

// Only geometry changes here. Scrolling runs through this at each step, so it makes no delegate
// calls.
void MonthCalendarView::placePage(int page, ShownPage& shown) {
  if (shown.header) shown.header->setGeometry(headerRect(page));
  for (size_t item = 0; item < shown.cells.size(); ++item)
    if (CalendarDayCell* cell = shown.cells[item]) cell->setGeometry(slotRect(page, int(item)));
}

void MonthCalendarView::releasePage(ShownPage& shown) {
  // Hidden while they wait: a cell the delegate restyles out of sight does
  // not lay out or repaint its children at every change, only once when it
  // is shown again.
  if (CalendarMonthHeader* header = shown.header) {
    header->hide();
    // Only headers the calendar made go back to a pool; others are just hidden. The same holds for
    // cells below.
    if (madeHeaders_.contains(header)) headerPool_[header->reuseIdentifier()].push_back(header);
  }
  for (CalendarDayCell* cell : shown.cells) {
    if (!cell) continue;
    cell->hide();
    if (madeCells_.contains(cell)) cellPool_[cell->reuseIdentifier()].push_back(cell);
  }
  // Left empty so that no pointer to a pooled cell remains in it.
  shown = ShownPage();
}

void MonthCalendarView::releaseAllShown() {
  for (auto& [page, shown] : shown_) releasePage(shown);
  shown_.clear();
}

void MonthCalendarView::placeControls() {
  const bool hasHeader = headerHeight_ > 0;
  // Level with the month title: headers put it above a row of weekday names
  // of about kWeekdayRow points, when they are tall enough for both.
  constexpr int kWeekdayRow = 20;
  const int header = int(headerHeight_);
  // A 60 point header leaves a title band of 40, so the buttons are 32 in size and sit at 4. A 40
  // point header is not above twice the row height, so the whole of it is the band.
  const int titleBand = header > 2 * kWeekdayRow ? header - kWeekdayRow : header;
  const int size = hasHeader ? std::min(32, titleBand) : 0;
  const int y = hasHeader ? (titleBand - size) / 2 : 0;
  previousButton_->setGeometry(4, y, size, size);
  nextButton_->setGeometry(width() - 4 - size, y, size, size);
  // The buttons belong in the header bar; without one the other ways remain.
  previousButton_->setVisible(hasHeader);
  nextButton_->setVisible(hasHeader);
  overlay_->setGeometry(rect());
}

void MonthCalendarView::updateControls() {
  const int page = currentPage();
  // During an animation the buttons go by where the view is heading, so Next turns off as soon as
  // the last page is the target.
  const qreal heading = animation_ ? animationTarget_ : position_;
  previousButton_->setEnabled(page >= 0 && heading > kEpsilon);
  nextButton_->setEnabled(page >= 0 && heading < pageCount() - 1 - kEpsilon);
  auto* overlay = static_cast<CalendarOverlay*>(overlay_);
  const bool wanted = overlay->wantsFocusRing() || overlay->wantsIndicator();
  if (wanted != overlay_->isVisible()) overlay_->setVisible(wanted);
  if (wanted) {
    overlay_->raise();
    overlay_->update();
  }
  // Layout runs at each scroll step, so the description changes only when the nearest page does.
  if (page != describedPage_) {
    describedPage_ = page;
    // Screen readers hear which month is in view.
    setAccessibleDescription(pageTitle(page));
  }
}

void MonthCalendarView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  collectPrototypes();
  // The first show configures the calendar. Later ones only lay out again, unless a reload was
  // asked for while the view was hidden.
  if (!configured_ || reloadPending_) {
    if (!busy_) performReload();
  } else {
    relayout();
  }
}

void MonthCalendarView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Done even when the view is not ready, because the next button is placed from the right edge.
  placeControls();
  if (!isReady()) return;
  if (!configured_ || reloadPending_) {
    if (!busy_) performReload();
  } else {
    relayout();
  }
}

// Carries out what was put off while busy_ was held: a reload first, since it replaces the pages,
// then a layout, then a scroll. performReload() and relayout() call this again when they finish,
// so returning after them drops nothing.
void MonthCalendarView::runPending() {
  while (!busy_ && isReady()) {
    if (reloadPending_) {
      performReload();  // runs what is left itself
      return;
    }
    if (relayoutPending_) {
      relayout();
      return;
    }
    if (pendingScroll_ && configured_) {
      // Taken out before it starts, so a callback can leave a new request without it being
      // overwritten. The page is worked out only now, from the pages that hold at this point.
      PendingScroll scroll = std::move(*pendingScroll_);
      pendingScroll_.reset();
      startScroll(pageForDate(scroll.date), scroll.animated, scroll.trigger, std::move(scroll.completions));
      continue;
    }
    break;
  }
}

// ---- cells and headers ----------------------------------------------------------

void MonthCalendarView::collectPrototypes() {
  // Looks only at direct children of the view. Cells made from prototypes are children of the
  // content layer and so are not taken for prototypes themselves.
  for (QObject* child : children()) {
    if (prototypes_.contains(child)) continue;
    if (auto* cell = qobject_cast<CalendarDayCell*>(child)) {
      if (cell->reuseIdentifier().isEmpty())
        qFatal("MonthCalendarView: the day cell prototype \"%s\" has no reuse identifier",
               qPrintable(cell->objectName()));
      // Only the class is kept: a new cell comes from its constructor, and property values set on
      // the prototype are not copied. Where two prototypes share an identifier, the one found
      // later wins.
      cellPrototypes_[cell->reuseIdentifier()] = cell->metaObject();
    } else if (auto* header = qobject_cast<CalendarMonthHeader*>(child)) {
      if (header->reuseIdentifier().isEmpty())
        qFatal("MonthCalendarView: the month header prototype \"%s\" has no reuse identifier",
               qPrintable(header->objectName()));
      headerPrototypes_[header->reuseIdentifier()] = header->metaObject();
    } else {
      continue;
    }
    prototypes_.insert(child);
    static_cast<QWidget*>(child)->hide();
  }
}

QWidget* MonthCalendarView::makeFromPrototype(const QString& identifier, bool header) {
  auto& prototypes = header ? headerPrototypes_ : cellPrototypes_;
  auto found = prototypes.find(identifier);
  // A prototype may have been added since the last look, so the children are searched once more
  // before giving up.
  if (found == prototypes.end()) {
    collectPrototypes();
    found = prototypes.find(identifier);
  }
  if (found == prototypes.end())
    qFatal("MonthCalendarView: no %s prototype with reuse identifier \"%s\"", header ? "month header" : "day cell",
           qPrintable(identifier));
  QObject* made = found->second->newInstance(Q_ARG(QWidget*, content_));
  if (!made)
    qFatal("MonthCalendarView: cannot make another %s for \"%s\"; it needs a Q_INVOKABLE constructor taking the "
           "parent widget",
           found->second->className(), qPrintable(identifier));
  auto* widget = static_cast<QWidget*>(made);
  widget->hide();
  // A cell the delegate deletes must not stay in a pool.
  // The typed pointers are taken now: by the time destroyed() comes, the
  // object is only a QObject any more.
  auto* asHeader = header ? static_cast<CalendarMonthHeader*>(made) : nullptr;
  auto* asCell = header ? nullptr : static_cast<CalendarDayCell*>(made);
  // Takes the object out of the made set and the pool. The typed pointers are only compared here,
  // not followed, because the object is already being destroyed.
  connect(made, &QObject::destroyed, this, [this, made, identifier, asHeader, asCell] {
    if (asHeader) {
      madeHeaders_.remove(made);
      auto& pool = headerPool_[identifier];
      pool.erase(std::remove(pool.begin(), pool.end(), asHeader), pool.end());
    } else {
      madeCells_.remove(made);
      auto& pool = cellPool_[identifier];
      pool.erase(std::remove(pool.begin(), pool.end(), asCell), pool.end());
    }
  });
  return widget;
}

// Hands out a pooled cell if there is one and makes a new one otherwise. Without a better match,
// the cell returned to the pool last is taken.
CalendarDayCell* MonthCalendarView::dequeueReusableCell(const QString& identifier, const CalendarIndexPath& indexPath) {
  auto& pool = cellPool_[identifier];
  if (!pool.empty()) {
    // The cell that last sat in the same place on the page keeps its
    // geometry, so its content need not be laid out again.
    auto chosen = pool.end() - 1;
    // slotRect() needs a real page and slot, so an index path outside the calendar skips the
    // search.
    if (indexPath.section >= 0 && indexPath.section < pageCount() && indexPath.item >= 0 &&
        indexPath.item < slotCount()) {
      const QRect place = slotRect(indexPath.section, indexPath.item);
      const auto same = std::find_if(pool.begin(), pool.end(),
                                     [&](const CalendarDayCell* cell) { return cell->geometry() == place; });
      if (same != pool.end()) chosen = same;
    }
    CalendarDayCell* cell = *chosen;
    // Out of the pool before prepareForReuse(), so a nested request cannot be given the same cell.
    pool.erase(chosen);
    cell->prepareForReuse();
    return cell;
  }
  auto* cell = static_cast<CalendarDayCell*>(makeFromPrototype(identifier, false));
  // A new instance starts without an identifier. releasePage() files cells by it and pools only
  // those in madeCells_, so both steps are needed for the cell to be reused.
  cell->setReuseIdentifier(identifier);
  madeCells_.insert(cell);
  return cell;
}

CalendarMonthHeader* MonthCalendarView::dequeueReusableHeader(const QString& identifier, const CalendarIndexPath&) {
  auto& pool = headerPool_[identifier];
  if (!pool.empty()) {
    // Headers are taken simply from the end of the pool; their index path plays no part.
    CalendarMonthHeader* header = pool.back();
    pool.pop_back();
    header->prepareForReuse();
    return header;
  }
  auto* header = static_cast<CalendarMonthHeader*>(makeFromPrototype(identifier, true));
  header->setReuseIdentifier(identifier);
  madeHeaders_.insert(header);
  return header;
}

QList<CalendarDayCell*> MonthCalendarView::visibleCells() const {
  QList<CalendarDayCell*> cells;
  for (const auto& [page, shown] : shown_)
    for (CalendarDayCell* cell : shown.cells)
      if (cell) cells.append(cell);
  return cells;
}

QList<CalendarMonthHeader*> MonthCalendarView::visibleHeaders() const {
  QList<CalendarMonthHeader*> headers;
  for (const auto& [page, shown] : shown_)
    if (shown.header) headers.append(shown.header);
  return headers;
}

// Finds the cell showing a date. With two pages in view a date may have two cells, one in its own
// month and one as a neighbour's leading or trailing day; the one in its own month wins, and the
// other serves only if that is missing. When nothing is found, where is set to an invalid path.
CalendarDayCell* MonthCalendarView::shownCell(const QDate& date, CalendarIndexPath* where) const {
  CalendarDayCell* fallback = nullptr;
  CalendarIndexPath fallbackWhere;
  for (const auto& [page, shown] : shown_) {
    const Page& p = pages_[size_t(page)];
    const qint64 item = p.gridStart.daysTo(date);
    if (item < 0 || item >= qint64(shown.cells.size())) continue;
    CalendarDayCell* cell = shown.cells[size_t(item)];
    if (!cell) continue;
    if (positionOf(p, date) == CalendarCellState::MonthPosition::ThisMonth) {
      if (where) *where = {page, int(item)};
      return cell;
    }
    if (!fallback) {
      fallback = cell;
      fallbackWhere = {page, int(item)};
    }
  }
  if (where) *where = fallbackWhere;
  return fallback;
}

CalendarDayCell* MonthCalendarView::visibleCellForDate(const QDate& date) const { return shownCell(date, nullptr); }

CalendarDayCell* MonthCalendarView::shownCellAt(int page, int item) const {
  const auto found = shown_.find(page);
  if (found == shown_.end() || item < 0 || item >= int(found->second.cells.size())) return nullptr;
  return found->second.cells[size_t(item)];
}

CalendarMonthHeader* MonthCalendarView::shownHeader(int page) const {
  const auto found = shown_.find(page);
  return found == shown_.end() ? nullptr : found->second.header;
}

int MonthCalendarView::pageOfHeader(const CalendarMonthHeader* header) const {
  for (const auto& [page, shown] : shown_)
    if (header && shown.header == header) return page;
  return -1;
}

// Named after the month of the page's first own day, so a page that runs across two months carries
// the name of the earlier one.
QString MonthCalendarView::pageTitle(int page) const {
  if (page < 0 || page >= pageCount()) return {};
  const QCalendar::YearMonthDay parts = config_.calendar.partsFromDate(pages_[size_t(page)].ownFirst);
  return config_.calendar.standaloneMonthName(QLocale(), parts.month, parts.year) + QLatin1Char(' ') +
         QString::number(parts.year);
}

// Searches the shown pages, so a cell waiting in a pool gives none. The cell must not be null,
// because empty slots hold null and would match.
std::optional<CalendarIndexPath> MonthCalendarView::indexPathOf(const CalendarDayCell* cell) const {
  for (const auto& [page, shown] : shown_)
    for (size_t item = 0; item < shown.cells.size(); ++item)
      if (shown.cells[item] == cell) return CalendarIndexPath{page, int(item)};
  return std::nullopt;
}

std::optional<CalendarCellState> MonthCalendarView::cellStateOf(const CalendarDayCell* cell) const {
  const auto where = indexPathOf(cell);
  if (!where) return std::nullopt;
  return stateFor(where->section, where->item);
}

CalendarCellState MonthCalendarView::stateForSelection(const QDate& date, CalendarDayCell** cell,
                                                       CalendarIndexPath* where) const {
  *cell = shownCell(date, where);
  // shownCell() has filled in where as well, so the state matches the very cell that is handed to
  // the delegate.
  if (*cell) return stateFor(where->section, where->item);
  // Not in view: the state it has on its own month's page.
  *where = CalendarIndexPath();
  if (!pages_.empty() && date >= rangeFirst_ && date <= rangeLast_) {
    const int page = pageForDate(date);
    // The date has no cell in view, but its place on its own page is still known; cell stays null.
    const qint64 item = pages_[size_t(page)].gridStart.daysTo(date);
    if (item >= 0 && item < slotCount()) {
      *where = {page, int(item)};
      return stateFor(page, int(item));
    }
  }
  // The date lies outside the range, or there are no pages, so the state is put together by hand
  // and the index path stays invalid.
  CalendarCellState state;
  state.date = dayStart(date);
  state.text = QString::number(date.day(config_.calendar));
  state.isSelected = selected_.count(date) > 0;
  state.dateBelongsTo = pages_.empty()          ? CalendarCellState::MonthPosition::ThisMonth
                        : date < rangeFirst_ ? CalendarCellState::MonthPosition::PreviousMonthOutsideBoundary
                                             : CalendarCellState::MonthPosition::FollowingMonthOutsideBoundary;
  return state;
}

// Works from the pages and their slots, not from the cells. In the middle of a scroll it covers
// both pages in view, so a date shown on both can be listed twice.
CalendarDelegate::VisibleDates MonthCalendarView::visibleDates() const {
  CalendarDelegate::VisibleDates dates;
  using P = CalendarCellState::MonthPosition;
  for (const auto& [page, shown] : shown_) {
    const Page& p = pages_[size_t(page)];
    for (int item = 0; item < slotCount(); ++item) {
      if (!slotHasCell(p, item)) continue;
      const QDate date = p.gridStart.addDays(item);
      const P position = positionOf(p, date);
      auto& list = position == P::ThisMonth ? dates.monthDates
                   : (position == P::PreviousMonthWithinBoundary || position == P::PreviousMonthOutsideBoundary)
                       ? dates.inDates
                       : dates.outDates;
      list.append(dayStart(date));
    }
  }
  return dates;
}

// ---- selection ------------------------------------------------------------------

namespace {
// Guarded: the event would look the cell's interface up even with no
// screen reader listening, and selections change many times a page.
void announceSelection(CalendarDayCell* cell) {
  if (!cell || !QAccessible::isActive()) return;
  QAccessible::State changed;
  // Marks which state changed, not its new value, so selecting and deselecting send the same
  // event.
  changed.selected = true;
  QAccessibleStateChangeEvent event(cell, changed);
  QAccessible::updateAccessibility(&event);
}
}  // namespace

// Selects the date and tells the delegate, even when it was selected already; only the screen
// reader announcement is kept for a real change.
void MonthCalendarView::select(const QDate& date, bool trigger) {
  const bool was = selected_.count(date) > 0;
  selected_.insert(date);
  if (!was) announceSelection(shownCell(date, nullptr));
  if (!trigger || !delegate_) return;
  CalendarDayCell* cell = nullptr;
  CalendarIndexPath where;
  // Worked out after the insertion, so the delegate receives the date as selected.
  const CalendarCellState state = stateForSelection(date, &cell, &where);
  delegate_->didSelectDate(this, state.date, cell, state, where);
}

void MonthCalendarView::deselect(const QDate& date, bool trigger) {
  // deselectAllDates has let go of its dates before telling of each.
  announceSelection(shownCell(date, nullptr));
  // Removed before the state is worked out, so the delegate receives the date as not selected.
  // Erasing a date that is already gone does nothing.
  selected_.erase(date);
  if (!trigger || !delegate_) return;
  CalendarDayCell* cell = nullptr;
  CalendarIndexPath where;
  const CalendarCellState state = stateForSelection(date, &cell, &where);
  delegate_->didDeselectDate(this, state.date, cell, state, where);
}

void MonthCalendarView::selectDates(const QDateTime& from, const QDateTime& to, bool triggerSelectionDelegate,
                                    bool keepSelectionIfMultiSelectionAllowed) {
  QDate first = localDate(from);
  QDate last = localDate(to);
  if (!first.isValid() || !last.isValid()) return;
  // The ends may come in either order. With single selection only the later day is taken, so a
  // range from the 10th back to the 3rd selects the 10th.
  if (first > last) std::swap(first, last);
  std::vector<QDate> dates;
  if (!allowsMultipleSelection_) dates.push_back(last);
  else
    for (QDate d = first; d <= last; d = d.addDays(1)) dates.push_back(d);

  if (!(allowsMultipleSelection_ && keepSelectionIfMultiSelectionAllowed)) {
    // Gathered first, because deselect() erases from the set being walked. Dates in the new range
    // are left out, so they are not dropped and then selected again.
    std::vector<QDate> dropped;
    for (const QDate& d : selected_)
      if (std::find(dates.begin(), dates.end(), d) == dates.end()) dropped.push_back(d);
    for (const QDate& d : dropped) deselect(d, triggerSelectionDelegate);
  }
  for (const QDate& d : dates) select(d, triggerSelectionDelegate);
}

void MonthCalendarView::deselectAllDates(bool triggerSelectionDelegate) {
  const std::vector<QDate> dropped(selected_.begin(), selected_.end());
  // Cleared before the first callback, so the delegate sees none of the old dates as selected
  // while it is told of each.
  selected_.clear();
  for (const QDate& d : dropped) deselect(d, triggerSelectionDelegate);
}

QList<QDateTime> MonthCalendarView::selectedDates() const {
  QList<QDateTime> dates;
  for (const QDate& d : selected_) dates.append(dayStart(d));
  return dates;
}

// The one path for mouse, keyboard and other activation of a cell. With multiple selection a click
// on a selected date takes it out; otherwise the date is selected once the delegate agrees.
void MonthCalendarView::clickCell(CalendarDayCell* cell) {
  if (!cell->isUserInteractionEnabled()) return;
  const auto where = indexPathOf(cell);
  // A cell that has been released stands for no date.
  if (!where) return;
  const CalendarCellState state = stateFor(where->section, where->item);
  const QDate date = state.date.date();
  if (allowsMultipleSelection_ && state.isSelected) {
    if (delegate_ && !delegate_->shouldDeselectDate(this, state.date, cell, state)) return;
    deselect(date, true);
    return;
  }
  if (delegate_ && !delegate_->shouldSelectDate(this, state.date, cell, state)) return;
  // With single selection the other dates go without shouldDeselectDate being asked, once the new
  // date has been allowed.
  if (!allowsMultipleSelection_) {
    std::vector<QDate> others;
    for (const QDate& d : selected_)
      if (d != date) others.push_back(d);
    for (const QDate& d : others) deselect(d, true);
  }
  // A click on the selected date tells the delegate again: it is what the user asked to see.
  select(date, true);
}

// ---- scrolling ------------------------------------------------------------------

bool MonthCalendarView::isScrolling() const { return animation_ || dragging_; }

// Stops a running scroll where it is and returns its completions. The caller must run them or pass
// them to the scroll that takes over, or whoever asked would not hear back.
std::vector<std::function<void()>> MonthCalendarView::stopAnimation() {
  std::vector<std::function<void()>> owed;
  if (!animation_) return owed;
  owed = std::move(animationCompletions_);
  animationCompletions_.clear();
  QAbstractAnimation* running = animation_;
  // Set to null before stop(), so the animation's callbacks, should they still come, see that it
  // is over and return.
  animation_ = nullptr;
  running->stop();  // deletes it
  return owed;
}

void MonthCalendarView::finishScroll(bool trigger, std::vector<std::function<void()>> completions) {
  // The delegate hears first that the page has settled, then the completions run.
  if (trigger && delegate_) delegate_->didScrollToDateSegment(this, visibleDates());
  runAll(completions);
  updateControls();
}

// Scrolls to a page position and makes sure the completions run once it is reached or the scroll
// is caught. An animated scroll moves position_ through relayout() at each tick; an immediate one
// sets it once and finishes here.
void MonthCalendarView::startScroll(qreal target, bool animated, bool trigger,
                                    std::vector<std::function<void()>> completions) {
  if (pages_.empty()) {
    // There is nowhere to go, but the callers still get their answer.
    runAll(completions);
    return;
  }
  target = std::clamp(target, 0.0, qreal(pageCount() - 1));
  // In this mode the view comes to rest on whole pages only.
  if (scrollingMode_ == ScrollingMode::StopAtEachCalendarFrame) target = std::round(target);
  if (animation_ && std::abs(animationTarget_ - target) < kEpsilon) {
    // Already on its way there.
    animationCompletions_.insert(animationCompletions_.end(), completions.begin(), completions.end());
    return;
  }
  auto owed = stopAnimation();
  // A scroll that replaces another inherits its completions, which then run when the new target is
  // reached.
  completions.insert(completions.begin(), owed.begin(), owed.end());
  // Already there: the completions run, and the delegate gets no scroll notifications.
  if (std::abs(position_ - target) < kEpsilon) {
    position_ = target;
    relayout();
    runAll(completions);
    return;
  }
  if (trigger && delegate_) delegate_->willScrollToDateSegment(this, visibleDates());
  if (!animated || !isReady()) {
    position_ = target;
    relayout();
    finishScroll(trigger, std::move(completions));
    return;
  }
  // A long way: jump next to the target and animate the last page only,
  // rather than laying out every month in between.
  if (target - position_ > 1) position_ = target - 1;
  else if (position_ - target > 1) position_ = target + 1;
  // Read after the jump: from page 0 to page 7 the animation runs from 6 to 7.
  const qreal from = position_;
  animationTarget_ = target;
  animationTrigger_ = trigger;
  animationCompletions_ = std::move(completions);
  animation_ = Clock::instance().animate(
      this, kScrollAnimationMs,
      [this, from](qreal t) {
        if (!animation_) return;
        // Halfway through the time from page 6 to 7 the position is 6 + 0.875 = 6.875.
        position_ = from + (animationTarget_ - from) * easeOut(t);
        relayout();
      },
      [this] {
        if (!animation_) return;
        // The scroll counts as over before anything is told, so a completion can start the next
        // one and isScrolling() already answers false.
        animation_ = nullptr;
        position_ = animationTarget_;
        relayout();
        auto done = std::move(animationCompletions_);
        animationCompletions_.clear();
        finishScroll(animationTrigger_, std::move(done));
      });
  // Shows the place jumped to at once and lets the buttons and indicator take note of the new
  // animation.
  relayout();
}

void MonthCalendarView::scrollToDate(const QDateTime& date, bool triggerScrollToDateDelegate, bool animated,
                                     std::optional<ScrollPosition> preferredPosition, qreal extraAddedOffset,
                                     std::function<void()> completion) {
  // Pages fill the view, so any preferred position shows the same page.
  Q_UNUSED(preferredPosition);
  const QDate day = localDate(date);
  // Cannot scroll yet, so the request is kept. A later one replaces its date and settings but adds
  // its completion, so both callers are answered.
  if (!configured_ || busy_ || !isReady()) {
    if (!pendingScroll_) pendingScroll_ = PendingScroll();
    pendingScroll_->date = day;
    pendingScroll_->trigger = triggerScrollToDateDelegate;
    pendingScroll_->animated = animated;
    if (completion) pendingScroll_->completions.push_back(std::move(completion));
    return;
  }
  qreal target = pageForDate(day);
  // The offset is in pixels and the position in pages: 50 in a view 400 wide adds 0.125. Where the
  // view stops on whole pages the offset is left out, since rounding would swallow it or move to
  // another page.
  if (scrollingMode_ == ScrollingMode::NonStop && extent() > 0) target += extraAddedOffset / extent();
  startScroll(target, animated, triggerScrollToDateDelegate, {std::move(completion)});
}

// A page number outside the calendar ends at the first or last page.
void MonthCalendarView::scrollToPage(int page, bool animated) { startScroll(page, animated, true, {}); }

void MonthCalendarView::stepPages(int delta) {
  if (pages_.empty()) return;
  // Counts from the target of a running scroll, so quick presses add up: a second step while
  // moving from page 2 to 3 heads for page 4.
  const qreal from = animation_ ? animationTarget_ : std::round(position_);
  startScroll(from + delta, true, true, {});
}

void MonthCalendarView::scrollToNextPage(bool animated) {
  // Without animation the step counts from the page nearest the present position instead.
  if (animated) stepPages(1);
  else startScroll(std::round(position_) + 1, false, true, {});
}

void MonthCalendarView::scrollToPreviousPage(bool animated) {
  if (animated) stepPages(-1);
  else startScroll(std::round(position_) - 1, false, true, {});
}

// ---- input ----------------------------------------------------------------------

CalendarDayCell* MonthCalendarView::cellAt(const QPoint& pos) const {
  // The content layer covers the whole view, so view coordinates fit the cells' geometry.
  for (const auto& [page, shown] : shown_)
    for (CalendarDayCell* cell : shown.cells)
      if (cell && cell->isVisible() && cell->geometry().contains(pos)) return cell;
  return nullptr;
}

void MonthCalendarView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  // Using the pointer takes the focus ring away and makes the arrow keys turn pages again.
  keyboardFocus_ = false;
  pressed_ = true;
  dragging_ = false;
  pressPos_ = event->position().toPoint();
  // A press catches a running scroll where it is.
  if (animation_) {
    // The completions run even though the target was not reached, and the delegate is not told
    // that the scroll settled.
    auto owed = stopAnimation();
    runAll(owed);
  }
  pressPosition_ = position_;
  pressedCell_ = nullptr;
  CalendarDayCell* cell = cellAt(pressPos_);
  // A press on a cell that takes no clicks can still start a drag, but its release selects
  // nothing.
  if (cell && cell->isUserInteractionEnabled()) {
    pressedCell_ = cell;
    if (const auto state = cellStateOf(cell)) {
      // Kept beside the cell, because the same cell may stand for another date by the time the
      // button is released.
      pressedDate_ = state->date.date();
      if (delegate_) delegate_->didHighlightDate(this, state->date, cell, *state);
    }
  }
  updateControls();
  event->accept();
}

void MonthCalendarView::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  const QPoint moved = event->position().toPoint() - pressPos_;
  const int delta = direction_ == Qt::Horizontal ? moved.x() : moved.y();
  // Only movement along the scroll direction counts. Below the platform's drag distance the press
  // may still become a click.
  if (!dragging_ && std::abs(delta) >= QApplication::startDragDistance()) {
    dragging_ = true;
    if (pressedCell_ && delegate_)
      if (const auto state = cellStateOf(pressedCell_)) delegate_->didUnhighlightDate(this, state->date, pressedCell_, *state);
    // Forgotten once the drag begins, so the release does not also select a day.
    pressedCell_ = nullptr;
    if (delegate_) delegate_->willScrollToDateSegment(this, visibleDates());
  }
  if (dragging_ && extent() > 0 && !pages_.empty()) {
    // Content follows the pointer, so moving left goes forward: -100 in a view 400 wide adds 0.25
    // of a page.
    qreal next = pressPosition_ - delta / extent();
    if (scrollingMode_ == ScrollingMode::StopAtEachCalendarFrame) {
      // One drag moves one page at most.
      const qreal base = std::round(pressPosition_);
      next = std::clamp(next, base - 1, base + 1);
    }
    position_ = std::clamp(next, 0.0, qreal(pageCount() - 1));
    relayout();
  }
  event->accept();
}

void MonthCalendarView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  pressed_ = false;
  if (dragging_) {
    // Cleared first, so the scroll counts as over when finishScroll() updates the controls.
    dragging_ = false;
    qreal target = position_;
    if (scrollingMode_ == ScrollingMode::StopAtEachCalendarFrame) {
      const qreal base = std::round(pressPosition_);
      const qreal moved = position_ - base;
      // Starting from page 2, letting go at 2.3 moves on to 3, at 1.7 back to 1, and at 2.1
      // returns to 2. In the other mode the target stays where the drag ended.
      target = moved > kDragPageFraction ? base + 1 : moved < -kDragPageFraction ? base - 1 : base;
      target = std::clamp(target, 0.0, qreal(pageCount() - 1));
    }
    // A drag let go right on a page has scrolled all the same.
    if (std::abs(position_ - target) < kEpsilon) finishScroll(true, {});
    else startScroll(target, true, true, {});
    updateControls();
  } else if (CalendarDayCell* cell = pressedCell_) {
    // Cleared before the delegate is called, so nothing done in its callback finds an old press.
    pressedCell_ = nullptr;
    if (delegate_)
      if (const auto state = cellStateOf(cell)) delegate_->didUnhighlightDate(this, state->date, cell, *state);
    // Still the same day under the mouse: a click.
    const auto state = cellStateOf(cell);
    // The unhighlight callback may have reloaded the calendar, so the state has just been read
    // again: the cell must lie under the pointer and still show the pressed date.
    if (cellAt(event->position().toPoint()) == cell && state && state->date.date() == pressedDate_) clickCell(cell);
  }
  event->accept();
}

void MonthCalendarView::wheelEvent(QWheelEvent* event) {
  const QPoint angle = event->angleDelta();
  // The stronger axis counts, so a tilted wheel or a sideways swipe also turns pages; on a tie the
  // vertical one does.
  const int delta = std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
  if (delta == 0 || pages_.empty()) {
    // Left to the parent widget, which may want to scroll.
    event->ignore();
    return;
  }
  // Forwards (or to the left) shows earlier months; one notch, one month.
  if ((delta > 0) != (wheelAccumulator_ > 0)) wheelAccumulator_ = 0;
  // Fine-grained devices send parts of a notch, which add up here: three steps of 40 turn one
  // page, and a single 300 turns two and leaves 60.
  wheelAccumulator_ += delta;
  while (wheelAccumulator_ >= 120) {
    wheelAccumulator_ -= 120;
    stepPages(-1);
  }
  while (wheelAccumulator_ <= -120) {
    wheelAccumulator_ += 120;
    stepPages(1);
  }
  event->accept();
}

void MonthCalendarView::keyPressEvent(QKeyEvent* event) {
  // Combinations with these modifiers are passed on, so shortcuts of the window keep working.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || pages_.empty()) {
    QWidget::keyPressEvent(event);
    return;
  }
  const bool horizontal = direction_ == Qt::Horizontal;
  // Days once the keyboard has brought focus here; pages before that, as a
  // pointer user who clicked into the view expects.
  const bool onDays = keyboardFocus_;
  int days = 0;
  int pages = 0;
  switch (event->key()) {
    case Qt::Key_Left:
      // By day, Left and Right move one day and Up and Down a week. By page, only the two keys
      // along the scroll direction work and the other two are passed on.
      if (onDays)
        days = -1;
      else
        pages = horizontal ? -1 : 0;
      break;
    case Qt::Key_Right:
      if (onDays)
        days = 1;
      else
        pages = horizontal ? 1 : 0;
      break;
    case Qt::Key_Up:
      if (onDays)
        days = -7;
      else
        pages = horizontal ? 0 : -1;
      break;
    case Qt::Key_Down:
      if (onDays)
        days = 7;
      else
        pages = horizontal ? 0 : 1;
      break;
    case Qt::Key_PageUp:
      pages = -1;
      break;
    case Qt::Key_PageDown:
      pages = 1;
      break;
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Space:
      if (onDays) {
        // When the day is not in view the cell is null and nothing is activated, but the key still
        // counts as used.
        if (focusDate_.isValid()) activateCell(shownCell(focusDate_, nullptr));
        event->accept();
        return;
      }
      break;
    default:
      break;
  }
  if (days != 0)
    moveFocusBy(days);
  else if (pages != 0 && onDays)
    pageFocusBy(pages);
  else if (pages != 0)
    stepPages(pages);
  else {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
}

// The page where the view will come to rest. Keyboard steps go by this, so keys pressed during an
// animation count from its target.
int MonthCalendarView::headingPage() const {
  if (pages_.empty()) return -1;
  if (animation_) return std::clamp(int(std::lround(animationTarget_)), 0, pageCount() - 1);
  return currentPage();
}

QDate MonthCalendarView::defaultFocusDate() const {
  // The selected day of the page in view, else today, else its first day.
  const int page = headingPage();
  const QDate first = pageFirstDate(page);
  const QDate last = pageLastDate(page);
  if (!first.isValid()) return {};
  // Selected dates are kept in order, so this is the earliest one on the page when several are
  // selected.
  const auto selected = selected_.lower_bound(first);
  if (selected != selected_.end() && *selected <= last) return *selected;
  const QDate today = localDate(Clock::instance().now());
  if (today >= first && today <= last) return today;
  return first;
}

void MonthCalendarView::focusDate(const QDate& date) {
  if (!hasFocus()) setFocus(Qt::OtherFocusReason);
  // Set after setFocus(), because focusInEvent() clears the flag for this focus reason.
  keyboardFocus_ = true;
  moveFocusTo(date);
}

// Puts the keyboard on a date held within the range, and scrolls only if that date is on a page
// the view is not already heading for.
void MonthCalendarView::moveFocusTo(const QDate& date) {
  if (!date.isValid() || pages_.empty()) return;
  focusDate_ = std::clamp(date, pages_.front().ownFirst, pages_.back().ownLast);
  const int page = pageForDate(focusDate_);
  if (page != headingPage()) startScroll(page, true, true, {});
  updateControls();
  announceFocus();
}

void MonthCalendarView::moveFocusBy(int days) {
  const int page = headingPage();
  // A day the keyboard left on another page starts again from this one.
  const bool onPage = focusDate_.isValid() && focusDate_ >= pageFirstDate(page) && focusDate_ <= pageLastDate(page);
  // In that case the key press only lands on the default day and does not step on from it.
  moveFocusTo(onPage ? focusDate_.addDays(days) : defaultFocusDate());
}

// Turns pages while keeping the keyboard on a matching day. At either end of the range the page
// stays as it is.
void MonthCalendarView::pageFocusBy(int pages) {
  const int from = headingPage();
  const int to = std::clamp(from + pages, 0, pageCount() - 1);
  const QDate current = focusDate_.isValid() && focusDate_ >= pageFirstDate(from) && focusDate_ <= pageLastDate(from)
                            ? focusDate_
                            : defaultFocusDate();
  const QDate first = pageFirstDate(to);
  const QDate last = pageLastDate(to);
  QDate next;
  if (strict_) {
    // The same day of the month, or the month's last when it is shorter.
    const QCalendar& calendar = config_.calendar;
    const QCalendar::YearMonthDay day = calendar.partsFromDate(current);
    const QCalendar::YearMonthDay month = calendar.partsFromDate(pages_[size_t(to)].monthFirst);
    // From 31 January one page on, this gives the last day of February.
    next = calendar.dateFromParts(month.year, month.month,
                                  std::min(day.day, calendar.daysInMonth(month.month, month.year)));
  } else {
    // Moves by whole pages of slots, 42 days for six rows, which keeps the same place in the grid.
    next = current.addDays(qint64(to - from) * slotCount());
  }
  // A month may take several pages, so the day is held to those of the target page: from the 5th
  // to a page holding the 12th to 25th, focus lands on the 12th. Set before scrolling, so layouts
  // on the way already use the new day.
  focusDate_ = std::clamp(next, first, last);
  if (to != from) stepPages(to - from);
  updateControls();
  announceFocus();
}

void MonthCalendarView::announceFocus() {
  CalendarDayCell* cell = showsKeyboardFocus() && focusDate_.isValid() ? shownCell(focusDate_, nullptr) : nullptr;
  // This runs after each layout, so a screen reader hears only of a change of cell. A day out of
  // view stores null, and coming back into view it is announced again.
  if (cell == announcedFocus_) return;
  announcedFocus_ = cell;
  if (cell && QAccessible::isActive()) {
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  }
}

void MonthCalendarView::activateCell(CalendarDayCell* cell) {
  // The cell is null when the focused day is not in view.
  if (!cell || !cell->isUserInteractionEnabled()) return;
  // A press and a release on the same day.
  if (delegate_)
    if (const auto state = cellStateOf(cell)) delegate_->didHighlightDate(this, state->date, cell, *state);
  // Looked up afresh, because the first callback may have changed the selection or taken the cell
  // out of view.
  if (delegate_)
    if (const auto state = cellStateOf(cell)) delegate_->didUnhighlightDate(this, state->date, cell, *state);
  clickCell(cell);
}

void MonthCalendarView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  const Qt::FocusReason reason = event->reason();
  // Only focus moved by Tab, Backtab or a shortcut turns on the ring and day-by-day keys; a click
  // or a window coming back to the front does not.
  keyboardFocus_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                   reason == Qt::ShortcutFocusReason;
  if (keyboardFocus_) focusDate_ = defaultFocusDate();
  updateControls();
  announceFocus();
}

void MonthCalendarView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // Cleared before updateControls(), which hides the focus ring according to this flag.
  keyboardFocus_ = false;
  updateControls();
  announceFocus();
}
