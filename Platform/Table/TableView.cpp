/*
 * Shows the rows of a data source with cells for the rows in view, reused as they scroll.
 * Scrolling, resizing, showing and row changes lead to layoutRows, which fetches missing cells
 * through configuredCell, measures them and sets the scroll range. heights_ has one entry per row,
 * -1 until measured, and visible_ maps rows to cells; inserting and deleting shift both together
 * with the selection and focus. While needsReload_ is set the row data is stale, and ensureLoaded
 * must run before it is used. Mouse input passes through gesture_ and ends as a click, a swipe or
 * nothing.
 */
#include "Table/TableView.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <memory>

#include "Core/Clock.h"
#include "Table/TableViewAccessible.h"
#include "Table/TableViewCell.h"
#include "Table/TableViewDataSource.h"
#include "Table/TableViewDelegate.h"

namespace {
// Room between a swiped row and the actions it reveals, when rows are rounded.
constexpr int kSwipeGap = 6;
constexpr int kActionIconSize = 24;

// Lets the fatal messages point at a table even when it has no object name.
QString nameOf(const QObject* object) {
  return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className()) : object->objectName();
}
}  // namespace

TableView::TableView(QWidget* parent) : QAbstractScrollArea(parent) {
  TableViewAccessible::installFactory();
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalScrollBar()->setSingleStep(20);
  // Rows sit on whatever the screen behind the table shows.
  setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
}

// makeFromPrototype ties each cell's destroyed signal to a lambda that uses pool_. The members go
// before the base class deletes the viewport and its cells, so the connections have to be cut
// here.
TableView::~TableView() {
  // The cells go after the pools they would take themselves out of.
  for (TableViewCell* cell : viewport()->findChildren<TableViewCell*>(Qt::FindDirectChildrenOnly))
    disconnect(cell, &QObject::destroyed, this, nullptr);
}

// Unlike reloadData, this keeps the selection where the new source still has that row. A hidden
// table reads the source later, at its next layout or the next call that needs the rows.
void TableView::setDataSource(TableViewDataSource* source) {
  dataSource_ = source;
  needsReload_ = true;
  if (isVisible()) layoutRows();
}

void TableView::setRowHeight(qreal height) {
  // Zero or less selects automatic heights. Measured heights were taken under the old setting, so
  // they are dropped.
  rowHeight_ = height > 0 ? height : automaticDimension;
  std::fill(heights_.begin(), heights_.end(), -1);
  if (!needsReload_) layoutRows();
}

void TableView::setEstimatedRowHeight(qreal height) {
  // With an estimate of 0 and no spacing, unmeasured rows would take no room, and layoutRows would
  // count all of them as in view.
  estimatedRowHeight_ = std::max<qreal>(1, height);
  if (!needsReload_) layoutRows();
}

void TableView::setRowSpacing(int spacing) {
  rowSpacing_ = std::max(0, spacing);
  if (!needsReload_) layoutRows();
}

void TableView::setHorizontalInset(int inset) {
  horizontalInset_ = std::max(0, inset);
  if (!needsReload_) layoutRows();
}

void TableView::setVerticalInset(int inset) {
  verticalInset_ = std::max(0, inset);
  if (!needsReload_) layoutRows();
}

// ---- rows and their cells -------------------------------------------------------------------

void TableView::ensureLoaded() {
  if (!needsReload_) return;
  // Cleared before the data source is asked, so a source that queries the table's row count from
  // there does not start a second load.
  needsReload_ = false;
  for (const auto& [row, cell] : visible_) recycle(cell);
  visible_.clear();
  rows_ = dataSource_ ? std::max(0, dataSource_->numberOfRows(this)) : 0;
  heights_.assign(size_t(rows_), -1);
  if (selectedRow_ >= rows_) selectedRow_ = -1;
  // With 5 rows a focused row 7 becomes 4; with no rows the result is -1, which means no focused
  // row.
  currentRow_ = std::min(currentRow_, rows_ - 1);
}

// Drops the selection but keeps the focused row, cut to the new count. The layout runs even while
// the table is hidden.
void TableView::reloadData() {
  closeSwipe(false);
  needsReload_ = true;
  selectedRow_ = -1;
  layoutRows();
}

int TableView::numberOfRows() {
  ensureLoaded();
  return rows_;
}

// A viewport 320 wide with an inset of 16 gives 288. The lower limit of 1 holds when the insets
// use up the whole viewport.
int TableView::rowWidth() const { return std::max(1, viewport()->width() - 2 * horizontalInset_); }

// A measured height comes first, then the fixed one, then the estimate. The row must lie within
// heights_, so callers check it or load the rows beforehand.
qreal TableView::heightOf(int row) const {
  const qreal measured = heights_[size_t(row)];
  if (measured >= 0) return measured;
  return rowHeight_ > 0 ? rowHeight_ : estimatedRowHeight_;
}

// The result is in content coordinates, before scrolling. With an inset of 10, rows of 44 and a
// spacing of 8, row 2 starts at 10 + 52 + 52 = 114. Unmeasured rows above count with their
// estimate, so the value can change once they are measured.
qreal TableView::rowTop(int row) const {
  qreal y = verticalInset_;
  for (int i = 0; i < row; ++i) y += heightOf(i) + rowSpacing_;
  return y;
}

// Spacing counts between rows but not after the last: three rows of 44 with an inset of 10 and a
// spacing of 8 give 20 + 132 + 16 = 168.
qreal TableView::contentHeight() const {
  qreal total = 2.0 * verticalInset_;
  for (int i = 0; i < rows_; ++i) total += heightOf(i);
  if (rows_ > 1) total += qreal(rowSpacing_) * (rows_ - 1);
  return total;
}

qreal TableView::measure(TableViewCell* cell) const {
  if (rowHeight_ > 0) return rowHeight_;
  // Fonts from style sheets count only once the cell is polished.
  cell->ensurePolished();
  // The height depends on the row width, which is why layoutRows forgets the heights when that
  // width changes.
  return cell->heightForWidth(rowWidth());
}

TableViewCell* TableView::configuredCell(int row) {
  TableViewCell* cell = dataSource_ ? dataSource_->cellForRow(this, row) : nullptr;
  if (!cell) qFatal("TableView %s: the data source gave no cell for row %d", qPrintable(nameOf(this)), row);
  // Layout positions are relative to the viewport, so a cell the data source made under another
  // parent has to move there.
  if (cell->parentWidget() != viewport()) cell->setParent(viewport());
  // The table reads every click and drag itself.
  cell->setAttribute(Qt::WA_TransparentForMouseEvents);
  // A reused cell may still carry the look of the row it showed before, so both states are set
  // afresh for this row.
  cell->setSelected(row == selectedRow_);
  cell->setShowsFocus(row == currentRow_ && hasFocus());
  return cell;
}

// Takes a cell out of use; the caller removes it from visible_. Without an identifier no later
// request could find it in a pool, so it is deleted, though not until control is back in the event
// loop, as it may still be in use further up the call stack.
void TableView::recycle(TableViewCell* cell) {
  cell->hide();
  if (cell->reuseIdentifier().isEmpty()) {
    cell->deleteLater();
    return;
  }
  auto& pool = pool_[cell->reuseIdentifier()];
  // A cell listed twice could be handed out to two rows at once.
  if (!pool.contains(cell)) pool.append(cell);
}

void TableView::layoutRows() {
  // Setting the scroll range below can move the scroll position or resize the viewport, and both
  // call back in here. The nested call just leaves a note, and the loop runs again once the
  // current pass has finished with visible_.
  if (inLayout_) {
    layoutAgain_ = true;
    return;
  }
  inLayout_ = true;
  // Prototypes are only patterns: they never show, not even in an empty table.
  collectPrototypes();
  do {
    layoutAgain_ = false;
    ensureLoaded();
    const int width = rowWidth();
    if (width != measuredWidth_) {
      std::fill(heights_.begin(), heights_.end(), -1);
      measuredWidth_ = width;
    }
    const qreal scroll = verticalScrollBar()->value();
    const qreal bottom = scroll + viewport()->height();

    // Skips the rows above the view, leaving y at the top of the first one shown. With rows of 44,
    // no inset or spacing and a scroll of 100, rows 0 and 1 end at 44 and 88 and are skipped, so
    // first is 2 and y is 88. A row that ends exactly at the scroll position counts as out of
    // view.
    qreal y = verticalInset_;
    int first = 0;
    while (first < rows_ && y + heightOf(first) <= scroll) y += heightOf(first++) + rowSpacing_;

    // Rows that will scroll out give their cells back before new rows ask
    // for one, so a jump of a whole page reuses them.
    int expectedLast = first;
    // This is a forecast: rows not yet measured count with their estimate, so the loop that places
    // the cells may stop earlier or later.
    for (qreal probe = y; expectedLast < rows_ && probe < bottom; ++expectedLast)
      probe += heightOf(expectedLast) + rowSpacing_;
    for (auto it = visible_.begin(); it != visible_.end();) {
      if (it->first < first || it->first >= expectedLast) {
        recycle(it->second);
        it = visible_.erase(it);
      } else {
        ++it;
      }
    }

    // Cells still needed move from visible_ to shown, so whatever stays behind in visible_ is
    // surplus.
    std::map<int, TableViewCell*> shown;
    int row = first;
    for (; row < rows_ && y < bottom; ++row) {
      TableViewCell* cell = nullptr;
      if (auto kept = visible_.find(row); kept != visible_.end()) {
        cell = kept->second;
        visible_.erase(kept);
      } else {
        cell = configuredCell(row);
      }
      // Kept cells are measured again too, because the tops of the rows below follow from this
      // height.
      heights_[size_t(row)] = measure(cell);
      // Without the shift, a layout during a swipe would snap the row back to its resting place.
      const int shift = row == swipeRow_ ? qRound(swipeOffset_) : 0;
      cell->setGeometry(horizontalInset_ - shift, qRound(y - scroll), width, qRound(heights_[size_t(row)]));
      cell->show();
      shown[row] = cell;
      y += heights_[size_t(row)] + rowSpacing_;
    }
    // These rows were in the forecast but did not fit once the rows above them had their real
    // heights.
    for (const auto& [unused, cell] : visible_) recycle(cell);
    visible_ = std::move(shown);

    const int viewHeight = viewport()->height();
    verticalScrollBar()->setPageStep(viewHeight);
    // Rounding up keeps a last fraction of a pixel within reach: content of 500.4 in a view of 300
    // gives a maximum of 201. Content shorter than the view gives 0, and the scroll bar goes away.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(contentHeight())) - viewHeight));
    layoutSwipeView();
  } while (layoutAgain_);
  inLayout_ = false;
}

// Taking the cell out of its pool keeps it from being handed out again before recycle returns it.
// A pooled cell is reset first, while a newly made one starts from its prototype's look.
TableViewCell* TableView::dequeueReusableCell(const QString& identifier, int row) {
  Q_UNUSED(row);
  auto& pool = pool_[identifier];
  if (!pool.isEmpty()) {
    TableViewCell* cell = pool.takeLast();
    cell->prepareForReuse();
    return cell;
  }
  return makeFromPrototype(identifier);
}

// Prototypes are direct children of the table, whereas row cells are children of the viewport, so
// the two are not mixed up. It runs at each layout and so finds prototypes added later. When two
// share an identifier, the one found last counts.
void TableView::collectPrototypes() {
  for (QObject* child : children()) {
    if (prototypeObjects_.contains(child)) continue;
    auto* cell = qobject_cast<TableViewCell*>(child);
    if (!cell) continue;
    if (cell->reuseIdentifier().isEmpty())
      qFatal("TableView %s: the cell prototype \"%s\" has no reuse identifier", qPrintable(nameOf(this)),
             qPrintable(cell->objectName()));
    prototypeClasses_[cell->reuseIdentifier()] = cell->metaObject();
    prototypes_[cell->reuseIdentifier()] = cell;
    prototypeObjects_.insert(child);
    cell->hide();
  }
}

TableViewCell* TableView::makeFromPrototype(const QString& identifier) {
  // A data source may ask for a cell before the first layout has collected the prototypes.
  if (!prototypeClasses_.contains(identifier)) collectPrototypes();
  const QMetaObject* type = prototypeClasses_.value(identifier);
  if (!type)
    qFatal("TableView %s: no cell prototype with reuse identifier \"%s\"", qPrintable(nameOf(this)),
           qPrintable(identifier));
  QObject* made = type->newInstance(Q_ARG(QWidget*, viewport()));
  if (!made)
    qFatal("TableView %s: cannot make another %s for \"%s\"; it needs a Q_INVOKABLE constructor taking the parent "
           "widget",
           qPrintable(nameOf(this)), type->className(), qPrintable(identifier));
  // The cast holds because the class was recorded from an object that qobject_cast had accepted as
  // a TableViewCell.
  auto* cell = static_cast<TableViewCell*>(made);
  // A new cell looks like its prototype: the cell class's own properties,
  // its style sheet and font, and its tint.
  if (TableViewCell* prototype = prototypes_.value(identifier)) {
    // Starting at TableViewCell's own properties leaves out the inherited ones, such as geometry
    // and visibility, which would put the new cell in the prototype's place. Properties of classes
    // derived from TableViewCell are included.
    for (int i = TableViewCell::staticMetaObject.propertyOffset(); i < type->propertyCount(); ++i) {
      const QMetaProperty property = type->property(i);
      if (property.isWritable()) property.write(cell, property.read(prototype));
    }
    if (!prototype->styleSheet().isEmpty()) cell->setStyleSheet(prototype->styleSheet());
    // The attribute is set when a widget was given a font of its own. Otherwise the cell is left
    // to inherit its font from the viewport.
    if (prototype->testAttribute(Qt::WA_SetFont)) cell->setFont(prototype->font());
    cell->setTintColor(prototype->tintColor());
  }
  // Without the identifier recycle would delete the cell rather than pool it.
  cell->setReuseIdentifier(identifier);
  cell->hide();
  // A cell deleted by others must not stay in the pool as a dangling pointer. The lambda just
  // compares the address, as the cell is already being destroyed.
  connect(cell, &QObject::destroyed, this, [this, cell, identifier] { pool_[identifier].removeAll(cell); });
  return cell;
}

// Null is a normal answer for a row that is out of view, so callers have to test for it.
TableViewCell* TableView::cellForRow(int row) const {
  const auto it = visible_.find(row);
  return it == visible_.end() ? nullptr : it->second;
}

int TableView::rowForCell(const TableViewCell* cell) const {
  for (const auto& [row, shown] : visible_)
    if (shown == cell) return row;
  return -1;
}

QList<TableViewCell*> TableView::visibleCells() const {
  QList<TableViewCell*> cells;
  for (const auto& [row, cell] : visible_) cells.append(cell);
  return cells;
}

QList<int> TableView::visibleRows() const {
  QList<int> rows;
  for (const auto& [row, cell] : visible_) rows.append(row);
  return rows;
}

// Gives the row's resting place in viewport coordinates, without any swipe offset; layoutSwipeView
// relies on that. Being const it cannot load the rows, so a pending reload gives an empty
// rectangle.
QRect TableView::rectForRow(int row) const {
  if (needsReload_ || row < 0 || row >= rows_) return {};
  const qreal top = rowTop(row) - verticalScrollBar()->value();
  return QRect(horizontalInset_, qRound(top), rowWidth(), qRound(heightOf(row)));
}

// Insets and the spacing between rows belong to no row. With rows of 44, a spacing of 8 and no
// inset, y = 50 lies past row 0 and before row 1 at 52, so the result is -1.
int TableView::rowAt(const QPoint& point) const {
  if (needsReload_ || point.x() < horizontalInset_ || point.x() >= horizontalInset_ + rowWidth()) return -1;
  const qreal y = point.y() + verticalScrollBar()->value();
  qreal top = verticalInset_;
  for (int row = 0; row < rows_ && top <= y; ++row) {
    const qreal height = heightOf(row);
    if (y < top + height) return row;
    top += height + rowSpacing_;
  }
  return -1;
}

void TableView::scrollToRow(int row) {
  ensureLoaded();
  if (row < 0 || row >= rows_) return;
  const qreal top = rowTop(row);
  const qreal height = heightOf(row);
  const int scroll = verticalScrollBar()->value();
  const int viewHeight = viewport()->height();
  // The vertical inset is kept free beside the row: for row 0 the top equals the inset, so the
  // table scrolls to 0 and not just to the row's edge. A row already wholly in view with that
  // margin moves nothing.
  if (top - verticalInset_ < scroll) {
    verticalScrollBar()->setValue(int(std::floor(top - verticalInset_)));
  } else if (top + height + verticalInset_ > scroll + viewHeight) {
    // Grow the range first: the row may not have been counted at its height yet.
    verticalScrollBar()->setRange(0, std::max(verticalScrollBar()->maximum(),
                                              int(std::ceil(top + height + verticalInset_)) - viewHeight));
    // A row at 500 of height 44 with an inset of 10 ends at 554, so a view of 300 scrolls to 254.
    // Rounding up keeps its bottom edge from being cut.
    verticalScrollBar()->setValue(int(std::ceil(top + height + verticalInset_)) - viewHeight);
  }
  // Setting the scroll value causes a layout just when the value changes; this call covers a row
  // that needed no scrolling.
  layoutRows();
}

// ---- changes of the rows --------------------------------------------------------------------

void TableView::shiftRows(int from, int by) {
  // The keys change, so the map is rebuilt: from 3 by 1 turns rows 2, 3, 4 into 2, 4, 5. For a
  // shift down, the row just above from must have left visible_ already, or two cells would claim
  // the same key.
  std::map<int, TableViewCell*> moved;
  for (const auto& [row, cell] : visible_) moved[row >= from ? row + by : row] = cell;
  visible_ = std::move(moved);
  if (selectedRow_ >= from) selectedRow_ += by;
  if (currentRow_ >= from) currentRow_ += by;
}

// The data source must have changed its own rows before it tells the table. Otherwise cells and
// rows would drift apart unnoticed, so a mismatch ends the program.
void TableView::checkCount(int expected, const char* what) {
  const int reported = dataSource_ ? dataSource_->numberOfRows(this) : 0;
  if (reported != expected)
    qFatal("TableView %s: after %s rows the data source has %d rows where the table expects %d",
           qPrintable(nameOf(this)), what, reported, expected);
}

void TableView::insertRows(QList<int> rows, RowAnimation animation) {
  // Not loaded yet: the first layout reads the rows as they are then.
  if (needsReload_) return;
  closeSwipe(false);
  // In ascending order the numbers mean places in the finished list: inserting 1 and 2 into A, B
  // gives A, new, new, B. Duplicates are dropped, as they would add a row twice, and a number
  // equal to the current count appends.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (int row : rows) {
    if (row < 0 || row > rows_)
      qFatal("TableView %s: cannot insert row %d into %d rows", qPrintable(nameOf(this)), row, rows_);
    shiftRows(row, 1);
    heights_.insert(heights_.begin() + row, -1);
    ++rows_;
  }
  checkCount(rows_, "inserting");
  layoutRows();
  // The fade needs the new cells, which exist once the layout above has run. Rows inserted out of
  // view have none.
  if (animation == RowAnimation::None || !isVisible()) return;
  for (int row : rows)
    if (TableViewCell* cell = cellForRow(row)) fadeIn(cell);
}

void TableView::deleteRows(QList<int> rows, RowAnimation animation) {
  if (needsReload_) return;
  const bool animated = animation != RowAnimation::None && isVisible();
  // Working from the bottom up keeps the remaining numbers valid: deleting 1 and 3 from A, B, C,
  // D, E removes D, then B, and leaves A, C, E.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  QList<std::pair<QPixmap, QRect>> snapshots;
  for (int row : rows) {
    if (row < 0 || row >= rows_)
      qFatal("TableView %s: cannot delete row %d of %d rows", qPrintable(nameOf(this)), row, rows_);
    // Pictures are taken in a pass of their own, before closeSwipe puts a swiped row back and
    // before any cell is recycled, so they show the rows as the user last saw them.
    if (animated && cellForRow(row)) {
      const QRect band = rectForRow(row);
      snapshots.append({viewport()->grab(band), band});
    }
  }
  closeSwipe(false);
  for (int row : rows) {
    if (auto it = visible_.find(row); it != visible_.end()) {
      recycle(it->second);
      visible_.erase(it);
    }
    // Without this the row that moves up into the gap would become the selected one.
    if (selectedRow_ == row) selectedRow_ = -1;
    heights_.erase(heights_.begin() + row);
    // The focus stays at the same place, on the row that moves up into it.
    shiftRows(row + 1, -1);
    --rows_;
  }
  // Deleting the focused last row of five leaves the focus at 4 with four rows, so it steps back
  // to 3.
  currentRow_ = std::min(currentRow_, rows_ - 1);
  checkCount(rows_, "deleting");
  layoutRows();
  for (const auto& [snapshot, rect] : snapshots) fadeOutSnapshot(snapshot, rect, animation);
  // Cells that stayed in view are not configured again, so the row that moved up into the focus
  // still needs its look.
  updateFocusLook();
  // The focus stayed at its place, which another row's cell shows now.
  if (!rows.isEmpty() && currentRow_ >= rows.last()) announceCurrentRow();
}

void TableView::reloadRows(const QList<int>& rows, RowAnimation animation) {
  if (needsReload_) return;
  const bool animated = animation != RowAnimation::None && isVisible();
  QList<std::pair<QPixmap, QRect>> snapshots;
  for (int row : rows) {
    if (row < 0 || row >= rows_)
      qFatal("TableView %s: cannot reload row %d of %d rows", qPrintable(nameOf(this)), row, rows_);
    if (row == swipeRow_) closeSwipe(false);
    if (auto it = visible_.find(row); it != visible_.end()) {
      // The picture must come before recycling, since the layout may fill this same cell with new
      // content.
      if (animated) snapshots.append({it->second->grab(), it->second->geometry()});
      // With its entry gone from visible_, the row makes layoutRows ask the data source for a cell
      // again.
      recycle(it->second);
      visible_.erase(it);
    }
    heights_[size_t(row)] = -1;
  }
  layoutRows();
  for (const auto& [snapshot, rect] : snapshots)
    fadeOutSnapshot(snapshot, rect, animation == RowAnimation::Automatic ? RowAnimation::Fade : animation);
  // The focused row may be shown by another cell now.
  if (rows.contains(currentRow_)) announceCurrentRow();
}

// Lays a picture of the old row over the finished layout and fades it out, so the real cells can
// take their new places at once. The picture lets clicks through to them.
void TableView::fadeOutSnapshot(const QPixmap& snapshot, const QRect& rect, RowAnimation animation) {
  auto* ghost = new QLabel(viewport());
  ghost->setObjectName(QStringLiteral("rowSnapshot"));
  ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
  ghost->setPixmap(snapshot);
  ghost->setGeometry(rect);
  ghost->show();
  ghost->raise();
  auto* effect = new QGraphicsOpacityEffect(ghost);
  ghost->setGraphicsEffect(effect);
  // Vertical animations travel half the row's height and sideways ones its full width: a row 60
  // high moves up by 30 for Top. Other kinds fade in place.
  QPoint travel;
  switch (animation) {
    case RowAnimation::Top: travel = QPoint(0, -rect.height() / 2); break;
    case RowAnimation::Bottom: travel = QPoint(0, rect.height() / 2); break;
    case RowAnimation::Left: travel = QPoint(-rect.width(), 0); break;
    case RowAnimation::Right: travel = QPoint(rect.width(), 0); break;
    default: break;
  }
  // The viewport may delete the picture before the animation ends. The effect belongs to the
  // picture, so one guard covers both.
  QPointer<QLabel> guard(ghost);
  const QPoint start = rect.topLeft();
  Clock::instance().animate(
      ghost, kRowAnimationMs,
      [guard, effect, start, travel](qreal t) {
        if (!guard) return;
        effect->setOpacity(1.0 - t);
        guard->move(start + QPoint(qRound(travel.x() * t), qRound(travel.y() * t)));
      },
      [guard] {
        if (guard) guard->deleteLater();
      });
}

void TableView::fadeIn(TableViewCell* cell) {
  auto* effect = new QGraphicsOpacityEffect(cell);
  effect->setOpacity(0.0);
  cell->setGraphicsEffect(effect);
  QPointer<TableViewCell> guard(cell);
  QPointer<QGraphicsOpacityEffect> fading(effect);
  Clock::instance().animate(
      cell, kRowAnimationMs,
      [fading](qreal t) {
        if (fading) fading->setOpacity(t);
      },
      [guard, fading] {
        // The cell may have been reused and given a newer effect meanwhile. Just the fade whose
        // effect is still in place may remove it.
        if (guard && fading && guard->graphicsEffect() == fading) guard->setGraphicsEffect(nullptr);
      });
}

// ---- selection and keyboard focus -----------------------------------------------------------

void TableView::selectRow(int row, bool animated) {
  Q_UNUSED(animated);
  ensureLoaded();
  if (row < 0 || row >= rows_) return;
  // Cells out of view need no update, as configuredCell sets their state when they come back.
  if (selectedRow_ >= 0 && selectedRow_ != row)
    if (TableViewCell* old = cellForRow(selectedRow_)) old->setSelected(false);
  selectedRow_ = row;
  if (TableViewCell* cell = cellForRow(row)) cell->setSelected(true);
}

// A row other than the selected one is ignored, so a late call cannot clear a newer selection.
void TableView::deselectRow(int row, bool animated) {
  if (row != selectedRow_ || row < 0) return;
  selectedRow_ = -1;
  if (TableViewCell* cell = cellForRow(row)) cell->setSelected(false, animated && isVisible());
}

void TableView::setCurrentRow(int row) {
  ensureLoaded();
  // -1 is allowed and clears the focused row. With 5 rows, 9 becomes 4 and -3 becomes -1.
  row = rows_ == 0 ? -1 : std::clamp(row, -1, rows_ - 1);
  const bool moved = row != currentRow_;
  currentRow_ = row;
  // Scrolling first makes sure the row has a cell, which both the focus look and the screen reader
  // event need.
  if (row >= 0) scrollToRow(row);
  updateFocusLook();
  if (moved) announceCurrentRow();
}

void TableView::announceCurrentRow() {
  // A screen reader follows focus events: one for a table without the focus would pull it away.
  if (currentRow_ < 0 || !hasFocus() || !QAccessible::isActive()) return;
  if (TableViewCell* cell = cellForRow(currentRow_)) {
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  }
}

void TableView::activateRow(int row) {
  ensureLoaded();
  if (row < 0 || row >= rows_) return;
  closeSwipe(false);
  setCurrentRow(row);
  selectRow(row);
  // The delegate comes last, so it finds the row focused and selected and may change the rows from
  // here.
  if (delegate_) delegate_->didSelectRow(this, row);
}

QList<SwipeAction> TableView::trailingActions(int row) {
  ensureLoaded();
  if (row < 0 || row >= rows_ || !delegate_) return {};
  return delegate_->trailingSwipeActions(this, row);
}

void TableView::updateFocusLook() {
  for (const auto& [row, cell] : visible_) cell->setShowsFocus(row == currentRow_ && hasFocus());
}

void TableView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  ensureLoaded();
  // Focus that arrives by keyboard needs a row to start from. A mouse press brings its own row,
  // which activateRow sets on release.
  if (currentRow_ < 0 && rows_ > 0 && event->reason() != Qt::MouseFocusReason) currentRow_ = 0;
  updateFocusLook();
}

void TableView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  updateFocusLook();
}

// ---- events ---------------------------------------------------------------------------------

bool TableView::viewportEvent(QEvent* event) {
  // A cell's content changed its size outside a layout: measure the rows in view again.
  if (event->type() == QEvent::LayoutRequest && !needsReload_) {
    for (const auto& [row, cell] : visible_) heights_[size_t(row)] = -1;
    layoutRows();
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

// The viewport's contents are not shifted; a layout at the new scroll position places the cells
// instead.
void TableView::scrollContentsBy(int, int) { layoutRows(); }

void TableView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  layoutRows();
}

void TableView::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  layoutRows();
}

void TableView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // Cells take their colours when they are configured; a new appearance
  // configures the rows in view again.
  if (event->type() == QEvent::PaletteChange && dataSource_ && !needsReload_ && !inLayout_ && !visible_.empty())
    reloadRows(visibleRows(), RowAnimation::None);
}

void TableView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  if (swipeRow_ >= 0) {
    // A click beside revealed actions only puts them away.
    closeSwipe(true);
    // The release that follows this press must not count as a click on the row beneath.
    gesture_ = Gesture::Swallowed;
    return;
  }
  pressPos_ = event->position().toPoint();
  pressRow_ = rowAt(pressPos_);
  gesture_ = pressRow_ >= 0 ? Gesture::Pressed : Gesture::None;
}

void TableView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint position = event->position().toPoint();
  const QPoint moved = position - pressPos_;
  if (gesture_ == Gesture::Pressed &&
      (std::abs(moved.x()) >= kSwipeStartDistance || std::abs(moved.y()) >= kSwipeStartDistance)) {
    // The direction is decided once per press: a drag that does not become a swipe here stays
    // swallowed until release.
    gesture_ = Gesture::Swallowed;  // a drag is no click
    // A move of 30 left and 10 down is sideways enough for a swipe; 10 left and 30 down is not.
    if (moved.x() < 0 && std::abs(moved.x()) > std::abs(moved.y()) && delegate_) {
      const QList<SwipeAction> actions = delegate_->trailingSwipeActions(this, pressRow_);
      if (!actions.isEmpty()) {
        beginSwipe(pressRow_, actions);
        gesture_ = Gesture::Swiping;
      }
    }
  }
  // Dragging back past the start gives 0, so the row never follows the mouse to the right of its
  // resting place. This also runs for the move that began the swipe.
  if (gesture_ == Gesture::Swiping) setSwipeOffset(std::clamp<qreal>(pressPos_.x() - position.x(), 0, rowWidth()));
}

void TableView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const Gesture gesture = gesture_;
  // Reset before acting, so whatever the delegate or a handler does, the next press starts afresh.
  gesture_ = Gesture::None;
  if (gesture == Gesture::Pressed) {
    // A click counts if the button is released over the row it was pressed on.
    const int row = rowAt(event->position().toPoint());
    if (row < 0 || row != pressRow_) return;
    activateRow(row);
  } else if (gesture == Gesture::Swiping) {
    // A full swipe runs the first action, but it must also pass the open width, or merely
    // revealing many buttons on a narrow row could trigger it. Otherwise half the open width
    // decides: with 160, a release at 80 stays open and one at 79 closes.
    if (swipeOffset_ >= rowWidth() * kFullSwipeFraction && swipeOffset_ > openSwipeWidth())
      performSwipeAction(0, swipeButtons_.value(0));
    else if (swipeOffset_ >= openSwipeWidth() / 2)
      settleSwipe(openSwipeWidth());
    else
      closeSwipe(true);
  }
}

void TableView::keyPressEvent(QKeyEvent* event) {
  ensureLoaded();
  switch (event->key()) {
    case Qt::Key_Up:
      // With no focused row, -1 - 1 is raised to 0, and Down gives -1 + 1 = 0, so both keys start
      // at the first row.
      if (rows_ > 0) setCurrentRow(std::max(0, currentRow_ - 1));
      break;
    case Qt::Key_Down:
      if (rows_ > 0) setCurrentRow(std::min(rows_ - 1, currentRow_ + 1));
      break;
    case Qt::Key_Home:
      if (rows_ > 0) setCurrentRow(0);
      break;
    case Qt::Key_End:
      if (rows_ > 0) setCurrentRow(rows_ - 1);
      break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      activateRow(currentRow_);
      break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: {
      // The focused row takes precedence over the selected one. If both are -1, trailingActions
      // returns an empty list and nothing runs.
      const int row = currentRow_ >= 0 ? currentRow_ : selectedRow_;
      const QList<SwipeAction> actions = trailingActions(row);
      const auto destructive = std::find_if(actions.begin(), actions.end(), [](const SwipeAction& action) {
        return action.style() == SwipeAction::Style::Destructive;
      });
      if (destructive != actions.end()) runAction(row, *destructive, cellForRow(row));
      break;
    }
    case Qt::Key_Escape:
      if (swipeRow_ < 0) {
        // With no swipe to close, the key is left to the parent, such as a dialog that closes on
        // Escape.
        event->ignore();
        return;
      }
      closeSwipe(true);
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  // Handled keys are accepted even where nothing moved, so Down on the last row does not reach the
  // parent.
  event->accept();
}

void TableView::contextMenuEvent(QContextMenuEvent* event) {
  const bool fromKeyboard = event->reason() == QContextMenuEvent::Keyboard;
  const int row = fromKeyboard ? currentRow_ : rowAt(event->pos());
  if (row < 0 || !delegate_) return;
  const QList<SwipeAction> actions = delegate_->trailingSwipeActions(this, row);
  if (actions.isEmpty()) return;
  closeSwipe(false);
  // Marks the row the menu is about and scrolls it into view, which the position for a keyboard
  // menu below depends on.
  setCurrentRow(row);
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("rowContextMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const SwipeAction& action : actions) {
    QAction* item = menu->addAction(action.image(), actionText(action));
    // The action is captured by value because the list is gone when the user chooses. The cell is
    // looked up at that moment, as the row may be shown by another one by then.
    connect(item, &QAction::triggered, this, [this, row, action] { runAction(row, action, cellForRow(row)); });
  }
  const QPoint at = fromKeyboard ? viewport()->mapToGlobal(rectForRow(row).center()) : event->globalPos();
  menu->popup(at);
}

// Supplies words for an action with just an image, for the menu, the tooltip and screen readers.
QString TableView::actionText(const SwipeAction& action) {
  if (!action.title().isEmpty()) return action.title();
  return action.style() == SwipeAction::Style::Destructive ? tr("Delete") : tr("Action");
}

// ---- trailing swipe actions -----------------------------------------------------------------

qreal TableView::openSwipeWidth() const { return qreal(kSwipeActionWidth) * std::max<qsizetype>(1, swipeActions_.size()); }

// Prepares the swipe state and its buttons but moves nothing; setSwipeOffset then shifts the row
// and reveals them. One row at a time can be swiped, so an earlier swipe is closed first.
void TableView::beginSwipe(int row, const QList<SwipeAction>& actions) {
  closeSwipe(false);
  swipeRow_ = row;
  swipeActions_ = actions;
  swipeOffset_ = 0;
  TableViewCell* cell = cellForRow(row);
  const int radius = cell ? qRound(cell->cornerRadius()) : 0;
  auto* view = new QWidget(viewport());
  view->setObjectName(QStringLiteral("swipeActions"));
  swipeView_ = view;
  swipeButtons_.clear();
  for (int i = 0; i < actions.size(); ++i) {
    const SwipeAction& action = actions[i];
    auto* button = new QToolButton(view);
    button->setObjectName(QStringLiteral("swipeAction%1").arg(i));
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(action.image());
    button->setIconSize(QSize(kActionIconSize, kActionIconSize));
    button->setText(action.title());
    button->setToolButtonStyle(action.title().isEmpty() ? Qt::ToolButtonIconOnly
                               : action.image().isNull() ? Qt::ToolButtonTextOnly
                                                         : Qt::ToolButtonTextUnderIcon);
    button->setAccessibleName(actionText(action));
    button->setToolTip(actionText(action));
    const QColor color = action.backgroundColor();
    // The first arg call fills %1 and %2 together, and the second fills the remaining %3 with the
    // radius, so the buttons' corners match the cell's. The ARGB form keeps a colour's
    // transparency.
    button->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; color: white; border: none; "
                                         "border-radius: %3px; font-weight: 600; }"
                                         "QToolButton:pressed { background-color: %2; }")
                              .arg(color.name(QColor::HexArgb), color.darker(120).name(QColor::HexArgb))
                              .arg(radius));
    // The index ties the button to its entry in swipeActions_, so both lists must keep the same
    // order.
    connect(button, &QToolButton::clicked, this, [this, i, button] { performSwipeAction(i, button); });
    swipeButtons_.append(button);
  }
  view->lower();
  view->hide();
}

// Moves just the one cell and its buttons, sparing a full layout for each step of a drag or
// animation.
void TableView::setSwipeOffset(qreal offset) {
  swipeOffset_ = offset;
  if (TableViewCell* cell = cellForRow(swipeRow_)) cell->move(horizontalInset_ - qRound(offset), cell->y());
  layoutSwipeView();
}

void TableView::layoutSwipeView() {
  if (!swipeView_) return;
  const QRect row = rectForRow(swipeRow_);
  TableViewCell* cell = cellForRow(swipeRow_);
  const int gap = cell && cell->cornerRadius() > 0 ? kSwipeGap : 0;
  // A rounded row keeps a gap to its buttons. With an offset of 100 and a gap of 6, the buttons
  // get 94: in a row from 0 to 320 the cell ends at 220 and they start at 226.
  const int width = qRound(swipeOffset_) - gap;
  if (!row.isValid() || width <= 0) {
    swipeView_->hide();
    return;
  }
  swipeView_->setGeometry(row.right() + 1 - width, row.top(), width, row.height());
  const int count = int(swipeButtons_.size());
  for (int i = 0; i < count; ++i) {
    // Computing both edges from the full width leaves no rounding remainder: 100 split in three
    // gives edges at 0, 33, 66 and 100. Buttons before the last end 2 pixels early as a seam, so
    // the widths are 31, 31 and 34.
    const int left = width * i / count;
    const int right = width * (i + 1) / count;
    swipeButtons_[i]->setGeometry(left, 0, right - left - (i + 1 < count ? 2 : 0), row.height());
  }
  swipeView_->show();
}

// Glides from the current offset to the target; from 100 to 0, a quarter of the way gives 75. The
// row is captured so that a late step cannot move another row swiped since, and reaching 0 hands
// over to closeSwipe for the clean-up.
void TableView::settleSwipe(qreal target) {
  if (swipeAnimation_) swipeAnimation_->stop();
  const qreal from = swipeOffset_;
  const int row = swipeRow_;
  QPointer<TableView> self(this);
  swipeAnimation_ = Clock::instance().animate(
      this, kSwipeSettleMs,
      [self, from, target, row](qreal t) {
        if (self && self->swipeRow_ == row) self->setSwipeOffset(from + (target - from) * t);
      },
      [self, target, row] {
        if (self && target == 0 && self->swipeRow_ == row) self->closeSwipe(false);
      });
}

void TableView::closeSwipe(bool animated) {
  if (swipeRow_ < 0) return;
  // In the animated case the swipe stays active until the row has slid back; swipeRow_ and the
  // buttons remain valid meanwhile.
  if (animated && isVisible() && swipeOffset_ > 0) {
    settleSwipe(0);
    return;
  }
  if (swipeAnimation_) swipeAnimation_->stop();
  const int row = swipeRow_;
  swipeRow_ = -1;
  swipeOffset_ = 0;
  swipeActions_.clear();
  swipeButtons_.clear();
  if (swipeView_) {
    // Its buttons may be inside their own click handler.
    swipeView_->hide();
    swipeView_->deleteLater();
  }
  // A row that has scrolled out has no cell to move; layoutRows places it without a shift when it
  // returns.
  if (TableViewCell* cell = cellForRow(row)) cell->move(horizontalInset_, cell->y());
}

void TableView::performSwipeAction(int index, QWidget* source) {
  if (index < 0 || index >= swipeActions_.size()) return;
  // A copy is needed: the handler may delete the row, which closes the swipe and empties
  // swipeActions_ while the action is still running.
  const SwipeAction action = swipeActions_[index];
  const int row = swipeRow_;
  if (!action.handler()) {
    closeSwipe(true);
    return;
  }
  // Copies of the completion share this flag, so a second call has no effect whichever copy makes
  // it.
  auto called = std::make_shared<bool>(false);
  // The handler may keep the completion and call it after the table is gone.
  QPointer<TableView> self(this);
  action.handler()(action, source ? source : viewport(), [self, called, row](bool performed) {
    if (*called) return;
    *called = true;
    if (self) self->finishSwipeAction(row, performed);
  });
}

// If the handler deleted the row, deleteRows has closed the swipe and swipeRow_ is -1, so nothing
// is left to do here.
void TableView::finishSwipeAction(int row, bool performed) {
  Q_UNUSED(performed);
  // A performed action usually took its row away already; otherwise the
  // row slides back.
  if (swipeRow_ == row) closeSwipe(true);
}

// Runs a handler straight from the keyboard or the context menu. The completion it passes does
// nothing, unlike the one for revealed buttons, which slides the row back.
void TableView::runAction(int row, const SwipeAction& action, QWidget* source) {
  Q_UNUSED(row);
  if (!action.handler()) return;
  action.handler()(action, source ? source : viewport(), [](bool) {});
}

// Gives null for an index without a button, including when no swipe is open.
QAbstractButton* TableView::swipeActionButton(int index) const { return swipeButtons_.value(index); }
