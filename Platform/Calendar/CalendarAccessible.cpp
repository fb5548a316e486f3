/*
 * Presents the month calendar to assistive tools as a table of day cells with a heading for the
 * month. Once the factory is installed, Qt asks it for an interface whenever one of the three
 * widget kinds is queried. The interfaces store no calendar data: they ask the view on each call,
 * so their answers follow the page in view. Cells and headers find that view by walking up their
 * parents, and send presses and focus requests back to it.
 */
#include "Calendar/CalendarAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLocale>
#include <QToolButton>

#include "Calendar/CalendarDayCell.h"
#include "Calendar/CalendarMonthHeader.h"
#include "Calendar/MonthCalendarView.h"
#include "Core/Clock.h"

namespace {

// Looked up under the view's class name, so these words are translated along with the view's own
// texts.
QString calendarText(const char* text) { return QCoreApplication::translate("MonthCalendarView", text); }

// The search starts at the parent, so a widget never finds itself. The result is null for a widget
// outside any calendar, and callers must check it.
MonthCalendarView* calendarOf(const QWidget* widget) {
  for (QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget())
    if (auto* view = qobject_cast<MonthCalendarView*>(up)) return view;
  return nullptr;
}

// The same cells are reachable in two ways: as children, counted after the buttons and header, and
// as table cells by row and column. With a header shown, children 0 and 1 are the buttons, 2 is
// the header and the first shown cell is 3.
class CalendarViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit CalendarViewAccessible(MonthCalendarView* view) : QAccessibleWidget(view, QAccessible::Table) {}

  MonthCalendarView* view() const { return static_cast<MonthCalendarView*>(widget()); }

  // The page buttons, the header of the page in view, then its day cells
  // row by row.
  QList<QWidget*> parts() const {
    QList<QWidget*> parts{view()->previousPageButton(), view()->nextPageButton()};
    const int page = view()->currentPage();
    if (page < 0) return parts;
    if (CalendarMonthHeader* header = view()->shownHeader(page)) parts << header;
    // The configuration is read only once there is one. Six rows give 42 slots; a slot without a
    // shown cell is skipped, so a child's index cannot be turned into a slot by subtraction.
    const int slotCount = view()->isConfigured() ? view()->configuration().numberOfRows * 7 : 0;
    for (int item = 0; item < slotCount; ++item)
      if (CalendarDayCell* cell = view()->shownCellAt(page, item)) parts << cell;
    return parts;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The result is a void pointer, so the cast to the right base has to happen here; with two
    // base classes their addresses differ.
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  int childCount() const override { return int(parts().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> all = parts();
    if (index < 0 || index >= all.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(all[index]);
  }
  // Searches the same list that child() indexes, so the two agree as long as the page does not
  // change in between. Anything not in the list gives -1.
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    return int(parts().indexOf(qobject_cast<QWidget*>(child->object())));
  }
  // The view keeps the focused date itself, so the focused cell is found by date. If the view
  // shows no keyboard focus or that date has no visible cell, the ordinary widget focus decides.
  QAccessibleInterface* focusChild() const override {
    if (view()->showsKeyboardFocus())
      if (CalendarDayCell* cell = view()->visibleCellForDate(view()->focusedDate()))
        return QAccessible::queryAccessibleInterface(cell);
    return QAccessibleWidget::focusChild();
  }

  // The table: the week rows and weekday columns of the page in view.
  QAccessibleInterface* caption() const override {
    CalendarMonthHeader* header = view()->shownHeader(view()->currentPage());
    return header ? QAccessible::queryAccessibleInterface(header) : nullptr;
  }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    // Slots run row by row, seven to a week: row 2, column 3 is item 17. A slot within the table
    // may still have no shown cell and then gives null.
    CalendarDayCell* cell = view()->shownCellAt(view()->currentPage(), row * 7 + column);
    return cell ? QAccessible::queryAccessibleInterface(cell) : nullptr;
  }
  int selectedCellCount() const override { return int(selectedCells().size()); }
  // Goes through the current page's parts only, so a selected date on another page is not counted.
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (QWidget* part : parts())
      if (auto* cell = qobject_cast<CalendarDayCell*>(part))
        if (const auto state = view()->cellStateOf(cell); state && state->isSelected)
          cells << QAccessible::queryAccessibleInterface(cell);
    return cells;
  }
  QString columnDescription(int column) const override {
    if (column < 0 || column >= columnCount()) return {};
    // Qt numbers the days from Monday = 1 to Sunday = 7; the sum is made from zero so that it can
    // wrap. With Sunday first, column 0 gives 6 % 7 + 1 = 7, Sunday, and column 1 gives 7 % 7 + 1
    // = 1, Monday.
    const auto day = Qt::DayOfWeek((int(view()->firstDayOfWeek()) - 1 + column) % 7 + 1);
    return QLocale().dayName(day, QLocale::LongFormat);
  }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return view()->pageCount() > 0 ? 7 : 0; }
  // Without pages the table is empty and the configuration is not read; the range check in
  // cellAt() then refuses every position.
  int rowCount() const override { return view()->pageCount() > 0 ? view()->configuration().numberOfRows : 0; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}
};

// Speaks for whatever day its widget stands for at the moment of the call. The view may have no
// state for the widget; then the name is empty unless one was set, no actions are offered and the
// cell reports itself invisible.
class CalendarCellAccessible : public QAccessibleWidget, public QAccessibleTableCellInterface {
 public:
  explicit CalendarCellAccessible(CalendarDayCell* cell) : QAccessibleWidget(cell, QAccessible::Cell) {}

  CalendarDayCell* cell() const { return static_cast<CalendarDayCell*>(widget()); }
  MonthCalendarView* view() const { return calendarOf(cell()); }
  std::optional<CalendarCellState> cellState() const {
    MonthCalendarView* calendar = view();
    return calendar ? calendar->cellStateOf(cell()) : std::nullopt;
  }
  std::optional<CalendarIndexPath> where() const {
    MonthCalendarView* calendar = view();
    return calendar ? calendar->indexPathOf(cell()) : std::nullopt;
  }
  bool takesClicks() const { return cell()->isUserInteractionEnabled() && cellState().has_value(); }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // Names the calendar even if other widgets lie between it and the cell, to match the calendar's
  // own child list, which holds the cells directly.
  QAccessibleInterface* parent() const override {
    if (MonthCalendarView* calendar = view()) return QAccessible::queryAccessibleInterface(calendar);
    return QAccessibleWidget::parent();
  }

  QString text(QAccessible::Text type) const override {
    if (type != QAccessible::Name) return QAccessibleWidget::text(type);
    // A name set on the widget replaces the whole generated text, including the additions after
    // the date.
    if (!cell()->accessibleName().isEmpty()) return cell()->accessibleName();
    const auto state = cellState();
    if (!state) return {};
    // Selection is a state of its own; what no state flag says goes into
    // the name, after the date.
    const QDate date = state->date.date();
    QStringList parts{QLocale().toString(date, QLocale::LongFormat)};
    // The time is made local before its date is taken, since the day can differ: 23:30 UTC is
    // already 01:30 of the next day at two hours ahead.
    if (date == Clock::instance().now().toLocalTime().date()) parts << calendarText("today");
    if (!state->belongsToThisMonth()) parts << calendarText("not in this month");
    return parts.join(QStringLiteral(", "));
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    const auto cellState = this->cellState();
    if (!cellState) {
      state.invisible = true;
      return state;
    }
    MonthCalendarView* calendar = view();
    state.selectable = cell()->isUserInteractionEnabled();
    state.selected = cellState->isSelected;
    state.disabled = !cell()->isUserInteractionEnabled();
    state.focusable = true;
    // The last test matters when a date has cells on two pages, as a day of its own month and as a
    // filler day beside it: only the cell the view counts as visible may claim the focus.
    state.focused = calendar->showsKeyboardFocus() && calendar->focusedDate() == cellState->date.date() &&
                    calendar->visibleCellForDate(calendar->focusedDate()) == cell();
    return state;
  }

  // A cell that takes no clicks can still be given the focus, so its date can be read out; only
  // the press is withheld.
  QStringList actionNames() const override {
    if (!cellState()) return {};
    QStringList names;
    if (takesClicks()) names << pressAction();
    names << setFocusAction();
    return names;
  }
  // Both actions go through the view, so its selection and focused date stay the single source for
  // state(). An unknown name does nothing.
  void doAction(const QString& name) override {
    MonthCalendarView* calendar = view();
    const auto state = cellState();
    if (!calendar || !state) return;
    if (name == pressAction())
      calendar->activateCell(cell());
    else if (name == setFocusAction())
      calendar->focusDate(state->date.date());
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    if (name == pressAction()) return {QStringLiteral("Space")};
    return {};
  }

  bool isSelected() const override {
    const auto state = cellState();
    return state && state->isSelected;
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  // The inverse of the table's cellAt(): item 17 is column 17 % 7 = 3 and row 17 / 7 = 2. A cell
  // the view cannot place gives -1 for both.
  int columnIndex() const override {
    const auto at = where();
    return at ? at->item % 7 : -1;
  }
  int rowIndex() const override {
    const auto at = where();
    return at ? at->item / 7 : -1;
  }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }
};

class CalendarHeaderAccessible : public QAccessibleWidget {
 public:
  explicit CalendarHeaderAccessible(CalendarMonthHeader* header) : QAccessibleWidget(header, QAccessible::Heading) {}

  MonthCalendarView* view() const { return calendarOf(widget()); }

  QAccessibleInterface* parent() const override {
    if (MonthCalendarView* calendar = view()) return QAccessible::queryAccessibleInterface(calendar);
    return QAccessibleWidget::parent();
  }
  QString text(QAccessible::Text type) const override {
    // A name set on the header goes through the base class unchanged. Otherwise the title is
    // looked up by the header's own page, which need not be the current one.
    if (type != QAccessible::Name || !widget()->accessibleName().isEmpty()) return QAccessibleWidget::text(type);
    MonthCalendarView* calendar = view();
    return calendar ? calendar->pageTitle(calendar->pageOfHeader(static_cast<CalendarMonthHeader*>(widget())))
                    : QString();
  }
};

// Null for any other object lets Qt go on to its other factories. The casts also match subclasses,
// and Qt takes over the interface returned.
QAccessibleInterface* calendarFactory(const QString&, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  if (auto* view = qobject_cast<MonthCalendarView*>(object)) return new CalendarViewAccessible(view);
  if (auto* cell = qobject_cast<CalendarDayCell*>(object)) return new CalendarCellAccessible(cell);
  if (auto* header = qobject_cast<CalendarMonthHeader*>(object)) return new CalendarHeaderAccessible(header);
  return nullptr;
}

}  // namespace

void CalendarAccessible::installFactory() {
  // A static local is initialised once, so repeated calls register the factory a single time.
  static const bool installed = [] {
    QAccessible::installFactory(calendarFactory);
    return true;
  }();
  Q_UNUSED(installed);
}
