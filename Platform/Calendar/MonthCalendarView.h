// A paged month calendar: one page per month (or per run of week rows),
// side by side, moved a whole page at a time by a drag, the mouse wheel, the
// arrow keys or its previous and next buttons. A data source says what to
// show and a delegate makes the day cells and month headers, which the view
// reuses: only the pages in view hold cells, however long the range is.
//
// Day cells and headers come from prototypes: CalendarDayCell and
// CalendarMonthHeader children that the interface file puts inside the view,
// each with its reuse identifier. The view makes more of the same class
// through the class's invokable constructor.
#pragma once

#include <QCalendar>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "Calendar/CalendarCellState.h"
#include "Calendar/CalendarConfiguration.h"
#include "Calendar/CalendarDelegate.h"
#include "Calendar/CalendarIndexPath.h"

class CalendarDataSource;
class CalendarDayCell;
class CalendarMonthHeader;
class QAbstractAnimation;
class QToolButton;

class MonthCalendarView : public QWidget {
  Q_OBJECT
  Q_PROPERTY(Qt::Orientation scrollDirection READ scrollDirection WRITE setScrollDirection)
  Q_PROPERTY(ScrollingMode scrollingMode READ scrollingMode WRITE setScrollingMode)
  Q_PROPERTY(bool showsHorizontalScrollIndicator READ showsHorizontalScrollIndicator WRITE
                 setShowsHorizontalScrollIndicator)
  Q_PROPERTY(
      bool showsVerticalScrollIndicator READ showsVerticalScrollIndicator WRITE setShowsVerticalScrollIndicator)
  Q_PROPERTY(bool allowsMultipleSelection READ allowsMultipleSelection WRITE setAllowsMultipleSelection)
 public:
  enum class ScrollingMode {
    StopAtEachCalendarFrame,  // every scroll comes to rest on a whole page
    NonStop,                  // a drag rests wherever it is let go
  };
  Q_ENUM(ScrollingMode)
  // Where a date's page should come to rest; pages always fill the view, so
  // it only matters in NonStop mode, where the page is aligned to the start.
  enum class ScrollPosition { Start, Centered, End };

  static constexpr int kScrollAnimationMs = 300;

  explicit MonthCalendarView(QWidget* parent = nullptr);
  ~MonthCalendarView() override;

  CalendarDataSource* dataSource() const { return dataSource_; }
  void setDataSource(CalendarDataSource* source) { dataSource_ = source; }
  CalendarDelegate* delegate() const { return delegate_; }
  void setDelegate(CalendarDelegate* delegate) { delegate_ = delegate; }

  Qt::Orientation scrollDirection() const { return direction_; }
  void setScrollDirection(Qt::Orientation direction);
  ScrollingMode scrollingMode() const { return scrollingMode_; }
  void setScrollingMode(ScrollingMode mode) { scrollingMode_ = mode; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
  void setShowsHorizontalScrollIndicator(bool shows);
  bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
  void setShowsVerticalScrollIndicator(bool shows);
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }

  // Asks the data source for its configuration again and requests the shown
  // cells and headers anew; with an anchor date, its page is shown. Before
  // the view is first laid out this waits for that layout.
  void reloadData(std::optional<QDateTime> anchorDate = std::nullopt, std::function<void()> completion = {});

  // Brings the page of date's month into view (dates outside the range: the
  // nearest end). Animated scrolls follow the app's clock.
  void scrollToDate(const QDateTime& date, bool triggerScrollToDateDelegate = true, bool animated = true,
                    std::optional<ScrollPosition> preferredPosition = std::nullopt, qreal extraAddedOffset = 0,
                    std::function<void()> completion = {});
  void scrollToPage(int page, bool animated = true);
  void scrollToNextPage(bool animated = true);
  void scrollToPreviousPage(bool animated = true);

  // Selects every date from from to to (the last one only when a single date
  // may be selected); other dates are deselected first unless several may be
  // selected and keepSelection asks to keep them. Each selected date gets
  // the did-select callback when triggerSelectionDelegate is set, also one
  // that was selected already.
  void selectDates(const QDateTime& from, const QDateTime& to, bool triggerSelectionDelegate = true,
                   bool keepSelectionIfMultiSelectionAllowed = false);
  void deselectAllDates(bool triggerSelectionDelegate = true);
  QList<QDateTime> selectedDates() const;
  bool isDateSelected(const QDate& date) const { return selected_.count(date) > 0; }

  // For the delegate's cell and header callbacks: a cell or header of the
  // prototype with that identifier, reused when one has scrolled out. An
  // unknown identifier is a programming error and stops the process.
  CalendarDayCell* dequeueReusableCell(const QString& identifier, const CalendarIndexPath& indexPath);
  CalendarMonthHeader* dequeueReusableHeader(const QString& identifier, const CalendarIndexPath& indexPath);

  // What the view shows now.
  bool isConfigured() const { return configured_; }
  const CalendarConfiguration& configuration() const { return config_; }
  Qt::DayOfWeek firstDayOfWeek() const { return firstWeekday_; }
  bool hasStrictBoundaries() const { return strict_; }
  int pageCount() const { return int(pages_.size()); }
  int currentPage() const;
  // The page's own dates: its month, or in free mode its run of days.
  QDate pageFirstDate(int page) const;
  QDate pageLastDate(int page) const;
  int pageForDate(const QDate& date) const;
  qreal headerHeight() const { return headerHeight_; }
  bool isScrolling() const;
  QList<CalendarDayCell*> visibleCells() const;
  QList<CalendarMonthHeader*> visibleHeaders() const;
  // The shown cell of date, preferring the page of the date's own month.
  CalendarDayCell* visibleCellForDate(const QDate& date) const;
  std::optional<CalendarCellState> cellStateOf(const CalendarDayCell* cell) const;
  std::optional<CalendarIndexPath> indexPathOf(const CalendarDayCell* cell) const;
  // Cells and headers the view made and still holds, shown or waiting for reuse.
  int cellsHeld() const { return int(madeCells_.size()); }
  int headersHeld() const { return int(madeHeaders_.size()); }
  // The shown cell in a page's slot, and the page's shown header; null when none.
  CalendarDayCell* shownCellAt(int page, int item) const;
  CalendarMonthHeader* shownHeader(int page) const;
  // The page a shown header heads, or -1.
  int pageOfHeader(const CalendarMonthHeader* header) const;
  // The month a page shows, in the desktop's language: "March 2024".
  QString pageTitle(int page) const;
  QToolButton* previousPageButton() const { return previousButton_; }
  QToolButton* nextPageButton() const { return nextButton_; }

  // The day the keyboard is on. Once the view has taken focus from the
  // keyboard (Tab), the arrow keys move it from day to day and across
  // months, Page Up and Page Down move it a month, and Enter or Space
  // select it as a click does. Before that, the arrows page the months.
  QDate focusedDate() const { return focusDate_; }
  bool showsKeyboardFocus() const { return keyboardFocus_ && hasFocus(); }
  // Puts the keyboard on date, as if it had come there by the arrow keys:
  // the view takes focus and brings the date's page into view.
  void focusDate(const QDate& date);
  // Selects the cell's date exactly as a click on it does.
  void activateCell(CalendarDayCell* cell);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  friend class CalendarOverlay;

  // One page: a grid of rows * 7 slots from gridStart, some holding a cell.
  struct Page {
    QDate gridStart;
    QDate ownFirst, ownLast;      // dates of the page's own month (or run) on this page
    QDate monthFirst, monthLast;  // the whole month (free mode: the whole range)
    bool leading = false;         // previous-month days get cells
    int trailingEnd = 0;          // following-month days get cells below this slot
  };
  struct ShownPage {
    CalendarMonthHeader* header = nullptr;
    std::vector<CalendarDayCell*> cells;  // one per slot, null where none
  };
  struct PendingScroll {
    QDate date;
    bool trigger = true;
    bool animated = true;
    std::vector<std::function<void()>> completions;
  };

  bool isReady() const;
  void performReload();
  void configure();
  void buildPages();
  void runPending();
  void relayout();
  void relayoutNow();
  void populatePage(int page, ShownPage& shown);
  void releasePage(ShownPage& shown);
  void releaseAllShown();
  void placePage(int page, ShownPage& shown);
  QRect slotRect(int page, int item) const;
  QRect headerRect(int page) const;
  qreal extent() const;
  void placeControls();
  void updateControls();

  int slotCount() const { return config_.numberOfRows * 7; }
  bool slotHasCell(const Page& page, int item) const;
  CalendarCellState stateFor(int page, int item) const;
  QDateTime dayStart(const QDate& date) const;
  CalendarCellState::MonthPosition positionOf(const Page& page, const QDate& date) const;
  // The shown cell of date and where it is, preferring its own month's page.
  CalendarDayCell* shownCell(const QDate& date, CalendarIndexPath* where) const;
  CalendarCellState stateForSelection(const QDate& date, CalendarDayCell** cell, CalendarIndexPath* where) const;
  CalendarDelegate::VisibleDates visibleDates() const;

  void startScroll(qreal target, bool animated, bool trigger, std::vector<std::function<void()>> completions);
  // Stops a running scroll where it is; returns the completions it still owed.
  std::vector<std::function<void()>> stopAnimation();
  void finishScroll(bool trigger, std::vector<std::function<void()>> completions);
  void stepPages(int delta);
  int headingPage() const;
  QDate defaultFocusDate() const;
  void moveFocusTo(const QDate& date);
  void moveFocusBy(int days);
  void pageFocusBy(int pages);
  void announceFocus();
  void select(const QDate& date, bool trigger);
  void deselect(const QDate& date, bool trigger);
  void clickCell(CalendarDayCell* cell);
  CalendarDayCell* cellAt(const QPoint& pos) const;
  void collectPrototypes();
  QWidget* makeFromPrototype(const QString& identifier, bool header);

  CalendarDataSource* dataSource_ = nullptr;
  CalendarDelegate* delegate_ = nullptr;
  Qt::Orientation direction_ = Qt::Horizontal;
  ScrollingMode scrollingMode_ = ScrollingMode::StopAtEachCalendarFrame;
  bool showsHorizontalIndicator_ = true;
  bool showsVerticalIndicator_ = true;
  bool allowsMultipleSelection_ = false;

  CalendarConfiguration config_;
  bool configured_ = false;
  bool strict_ = true;
  Qt::DayOfWeek firstWeekday_ = Qt::Monday;
  QDate rangeFirst_, rangeLast_;
  std::vector<Page> pages_;
  qreal headerHeight_ = 0;

  qreal position_ = 0;  // in pages: 2.5 shows half of page 2 and half of page 3
  std::map<int, ShownPage> shown_;
  std::set<QDate> selected_;
  static constexpr qsizetype kDayStartsKept = 2048;
  mutable QHash<QDate, QDateTime> dayStarts_;

  int busy_ = 0;
  bool reloadPending_ = false;
  bool relayoutPending_ = false;
  std::optional<QDate> anchor_;
  std::optional<PendingScroll> pendingScroll_;
  std::vector<std::function<void()>> reloadCompletions_;

  QPointer<QAbstractAnimation> animation_;
  qreal animationTarget_ = 0;
  bool animationTrigger_ = false;
  std::vector<std::function<void()>> animationCompletions_;

  // Mouse: a press that may become a drag or a click.
  bool pressed_ = false;
  bool dragging_ = false;
  QPoint pressPos_;
  qreal pressPosition_ = 0;
  QPointer<CalendarDayCell> pressedCell_;
  QDate pressedDate_;
  int wheelAccumulator_ = 0;
  bool keyboardFocus_ = false;
  QDate focusDate_;
  QPointer<CalendarDayCell> announcedFocus_;
  int describedPage_ = -1;

  std::map<QString, const QMetaObject*> cellPrototypes_;
  std::map<QString, const QMetaObject*> headerPrototypes_;
  QSet<QObject*> prototypes_;
  std::map<QString, std::vector<CalendarDayCell*>> cellPool_;
  std::map<QString, std::vector<CalendarMonthHeader*>> headerPool_;
  QSet<QObject*> madeCells_;
  QSet<QObject*> madeHeaders_;

  QWidget* content_ = nullptr;
  QToolButton* previousButton_ = nullptr;
  QToolButton* nextButton_ = nullptr;
  QWidget* overlay_ = nullptr;
};
