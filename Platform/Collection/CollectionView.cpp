/*
 * Lays out items in rows in a vertically scrolling area and keeps cells only for the items in
 * view. Reloading, showing, resizing and scrolling all lead to layoutItems(), which loads the item
 * count, computes the frames, takes back the cells of items that left and asks the data source for
 * the missing ones. The data source can get those from dequeueReusableCell(), which draws on the
 * cells taken back. Frames are kept in content coordinates, and rectForItem() turns them into
 * viewport coordinates. Code that reads frames_ directly must call ensureLoaded() and then
 * computeFrames() first.
 */
#include "Collection/CollectionView.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "Collection/CollectionViewAccessible.h"
#include "Collection/CollectionViewCell.h"
#include "Collection/CollectionViewDataSource.h"
#include "Collection/CollectionViewDelegate.h"

namespace {
QString nameOf(const QObject* object) {
  return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className()) : object->objectName();
}
// Room for rounding: an item that fits but for a fraction of a point still fits.
constexpr qreal kFitSlack = 0.001;
constexpr int kFocusRingOutset = 3;
}  // namespace

QSizeF CollectionViewDelegate::sizeForItem(CollectionView*, CollectionViewFlowLayout* layout, int) {
  return layout->itemSize;
}

CollectionView::CollectionView(QWidget* parent) : QAbstractScrollArea(parent) {
  CollectionViewAccessible::installFactory();
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  // A phone's grid spans the screen: a scroll bar beside it would take the
  // width its items are sized from. The wheel, a drag and the keyboard scroll.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setSingleStep(20);
  setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
}

// The cells are destroyed later, by the base class destructor, when the members used by the
// destroyed handler are already gone, so the handler is disconnected here.
CollectionView::~CollectionView() {
  for (CollectionViewCell* cell : viewport()->findChildren<CollectionViewCell*>(Qt::FindDirectChildrenOnly))
    disconnect(cell, &QObject::destroyed, this, nullptr);
}

void CollectionView::setDataSource(CollectionViewDataSource* source) {
  dataSource_ = source;
  reloadData();
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate) {
  delegate_ = delegate;
  // Item sizes may come from the delegate, so the old frames no longer hold. A hidden view is laid
  // out by its next showEvent().
  framesValid_ = false;
  if (isVisible()) layoutItems();
}

void CollectionView::setItemSize(const QSizeF& size) {
  layout_.itemSize = size;
  framesValid_ = false;
  if (isVisible()) layoutItems();
}

void CollectionView::setMinimumInteritemSpacing(qreal spacing) {
  layout_.minimumInteritemSpacing = std::max<qreal>(0, spacing);
  framesValid_ = false;
  if (isVisible()) layoutItems();
}

void CollectionView::setMinimumLineSpacing(qreal spacing) {
  layout_.minimumLineSpacing = std::max<qreal>(0, spacing);
  framesValid_ = false;
  if (isVisible()) layoutItems();
}

// ---- items and their cells ------------------------------------------------------------------

void CollectionView::ensureLoaded() {
  if (!needsReload_) return;
  // Cleared before the data source is asked, so a data source that calls numberOfItems() on the
  // view does not start a second load.
  needsReload_ = false;
  framesValid_ = false;
  // A reload hands each item in view the cell it had, where it asks for
  // the same kind: work queued on a cell (an animation) stays on its item.
  previous_.clear();
  // They stay shown until the layout knows which of them it still needs,
  // so a reload does not hide and show again every cell in view.
  for (const auto& [item, cell] : visible_) {
    // The cell is now both in pool_ and in previous_; dequeueReusableCell() has to take it out of
    // both.
    recycle(cell, false);
    previous_[item] = cell;
  }
  visible_.clear();
  items_ = dataSource_ ? std::max(0, dataSource_->numberOfItems(this)) : 0;
  // A selection past the new end is dropped, while the current item moves to the last one. With 5
  // items left, a selected item 7 becomes -1 and a current item 7 becomes 4; with none left both
  // are -1.
  if (selected_ >= items_) selected_ = -1;
  current_ = std::min(current_, items_ - 1);
}

void CollectionView::reloadData() {
  needsReload_ = true;
  // Out of view nothing is configured; the next show does it.
  if (isVisible()) layoutItems();
}

// Loads first if a reload is pending, even while the view is hidden.
int CollectionView::numberOfItems() {
  ensureLoaded();
  return items_;
}

void CollectionView::computeFrames() {
  const int width = viewport()->width();
  // Only the width shapes the rows, so a change of height alone keeps the frames.
  if (framesValid_ && width == framesWidth_) return;
  framesValid_ = true;
  framesWidth_ = width;
  frames_.assign(size_t(items_), QRectF());
  // The delegate sets the size (and may set the insets) item by item; the
  // rows follow from what it answered.
  std::vector<QSizeF> sizes(static_cast<size_t>(items_));
  for (int i = 0; i < items_; ++i)
    sizes[size_t(i)] = delegate_ ? delegate_->sizeForItem(this, &layout_, i) : layout_.itemSize;
  // Read only after every size has been asked for, because the delegate receives a pointer to
  // layout_ and can change it in those calls.
  const QMarginsF inset = layout_.sectionInset;
  const qreal left = inset.left();
  const qreal available = std::max<qreal>(0, width - inset.left() - inset.right());
  const qreal gap = layout_.minimumInteritemSpacing;

  qreal y = inset.top();
  qreal lastSpacing = gap;
  int first = 0;
  while (first < items_) {
    // As many items as fit at the minimum spacing; at least one.
    qreal used = sizes[size_t(first)].width();
    int end = first + 1;
    while (end < items_ && used + gap + sizes[size_t(end)].width() <= available + kFitSlack)
      used += gap + sizes[size_t(end++)].width();
    const int count = end - first;
    const bool full = end < items_;
    // A full row spreads to the whole width; the last row keeps the spacing
    // of the rows above, so its items stand in their columns.
    qreal spacing = gap;
    // With 320 points available, items 100 wide and a minimum gap of 5, three items need 310 and a
    // fourth would need 415. The row holds three, spaced (320 - 300) / 2 = 10 apart, and a shorter
    // last row uses 10 too. A full row of one item has no gap to widen, and the count test also
    // avoids dividing by zero.
    if (full && count > 1) {
      qreal widths = 0;
      for (int i = first; i < end; ++i) widths += sizes[size_t(i)].width();
      spacing = (available - widths) / (count - 1);
      lastSpacing = spacing;
    } else if (!full) {
      spacing = lastSpacing;
    }
    qreal rowHeight = 0;
    for (int i = first; i < end; ++i) rowHeight = std::max(rowHeight, sizes[size_t(i)].height());
    qreal x = left;
    for (int i = first; i < end; ++i) {
      const QSizeF s = sizes[size_t(i)];
      // Items smaller than their row sit in its middle.
      frames_[size_t(i)] = QRectF(QPointF(x, y + (rowHeight - s.height()) / 2), s);
      x += s.width() + spacing;
    }
    y += rowHeight;
    first = end;
    // Line spacing goes between rows, not below the last one.
    if (first < items_) y += layout_.minimumLineSpacing;
  }
  contentHeight_ = y + inset.bottom();
}

QRect CollectionView::rectForItem(int item) {
  ensureLoaded();
  computeFrames();
  if (item < 0 || item >= items_) return {};
  const QRectF frame = frames_[size_t(item)].translated(0, -verticalScrollBar()->value());
  // The edges are rounded, not the size, so items that share an edge neither overlap nor leave a
  // gap. QRect includes its bottom right point, hence the one taken off: edges at 10.4 and 20.6
  // round to 10 and 21 and cover pixels 10 to 20.
  return QRect(QPoint(qRound(frame.left()), qRound(frame.top())),
               QPoint(qRound(frame.right()), qRound(frame.bottom())) - QPoint(1, 1));
}

// Takes a point in viewport coordinates and returns -1 in the gaps between items.
int CollectionView::itemAt(const QPoint& point) {
  ensureLoaded();
  computeFrames();
  for (int i = 0; i < items_; ++i)
    if (rectForItem(i).contains(point)) return i;
  return -1;
}

void CollectionView::layoutItems() {
  // Setting the scroll range below can change the scroll value, which comes back here through
  // scrollContentsBy(). That inner call can be ignored because the value is read after the range
  // is set.
  if (inLayout_) return;
  inLayout_ = true;
  collectPrototypes();
  ensureLoaded();
  computeFrames();

  const int viewHeight = viewport()->height();
  verticalScrollBar()->setPageStep(viewHeight);
  // Content 1000 high in a view of 600 scrolls from 0 to 400. Rounding up keeps a last fraction of
  // a point reachable.
  verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(contentHeight_)) - viewHeight));
  const int scroll = verticalScrollBar()->value();
  const QRectF shown(0, scroll, viewport()->width(), viewHeight);

  // Items that leave give their cells back before new items ask for one.
  std::vector<int> wanted;
  // Filled in ascending order, which the binary search below relies on. An item that only touches
  // the edge of the view does not count as shown.
  for (int i = 0; i < items_; ++i)
    if (frames_[size_t(i)].intersects(shown) && viewHeight > 0) wanted.push_back(i);
  for (auto it = visible_.begin(); it != visible_.end();) {
    if (!std::binary_search(wanted.begin(), wanted.end(), it->first)) {
      recycle(it->second);
      it = visible_.erase(it);
    } else {
      ++it;
    }
  }
  for (int item : wanted) {
    CollectionViewCell* cell = nullptr;
    if (auto kept = visible_.find(item); kept != visible_.end()) {
      cell = kept->second;
    } else {
      cell = dataSource_ ? dataSource_->cellForItem(this, item) : nullptr;
      if (!cell) qFatal("CollectionView %s: the data source gave no cell for item %d", qPrintable(nameOf(this)), item);
      if (cell->parentWidget() != viewport()) cell->setParent(viewport());
      // Whichever way the data source came by the cell, it must not stay in a pool, or another
      // item could be given the same one.
      for (auto& list : pool_) list.removeAll(cell);
      visible_[item] = cell;
    }
    // Kept cells are placed again too, since scrolling moves cells only through this call.
    cell->setGeometry(rectForItem(item));
    cell->show();
  }
  // Cells a reload took back and no item asked for again.
  for (const auto& [item, cell] : previous_)
    if (itemForCell(cell) < 0) cell->hide();
  // Cells with an identifier that no item claimed stay in pool_ for later requests; only the tie
  // to their old item ends here.
  previous_.clear();
  inLayout_ = false;
  viewport()->update();
}

// Tries the cell this item had before the reload, then any pooled cell of the kind, and makes a
// new one last.
CollectionViewCell* CollectionView::dequeueReusableCell(const QString& identifier, int item) {
  auto& pool = pool_[identifier];
  if (auto last = previous_.find(item); last != previous_.end()) {
    CollectionViewCell* cell = last->second;
    previous_.erase(last);
    // removeOne() fails when an earlier item has already taken this cell from the pool, so two
    // items cannot end up with the same cell.
    if (cell->reuseIdentifier() == identifier && pool.removeOne(cell)) {
      cell->prepareForReuse();
      return cell;
    }
  }
  if (!pool.isEmpty()) {
    CollectionViewCell* cell = pool.takeLast();
    cell->prepareForReuse();
    return cell;
  }
  return makeFromPrototype(identifier);
}

void CollectionView::recycle(CollectionViewCell* cell, bool hide) {
  if (hide) cell->hide();
  // A cell without an identifier cannot be asked for again, so it is deleted instead of pooled.
  if (cell->reuseIdentifier().isEmpty()) {
    cell->deleteLater();
    return;
  }
  auto& pool = pool_[cell->reuseIdentifier()];
  if (!pool.contains(cell)) pool.append(cell);
}

// Looks only at direct children of the view. Cells in use are children of the viewport, so they
// are not mistaken for prototypes. A later prototype with the same identifier replaces the earlier
// class.
void CollectionView::collectPrototypes() {
  for (QObject* child : children()) {
    if (prototypeObjects_.contains(child)) continue;
    auto* cell = qobject_cast<CollectionViewCell*>(child);
    if (!cell) continue;
    if (cell->reuseIdentifier().isEmpty())
      qFatal("CollectionView %s: the cell prototype \"%s\" has no reuse identifier", qPrintable(nameOf(this)),
             qPrintable(cell->objectName()));
    prototypeClasses_[cell->reuseIdentifier()] = cell->metaObject();
    prototypeObjects_.insert(child);
    cell->hide();
  }
}

// Takes over only the prototype's class and identifier; other properties set on the prototype are
// not copied here.
CollectionViewCell* CollectionView::makeFromPrototype(const QString& identifier) {
  // Looks again, in case the prototype was added since the last layout.
  if (!prototypeClasses_.contains(identifier)) collectPrototypes();
  const QMetaObject* type = prototypeClasses_.value(identifier);
  if (!type)
    qFatal("CollectionView %s: no cell prototype with reuse identifier \"%s\"", qPrintable(nameOf(this)),
           qPrintable(identifier));
  QObject* made = type->newInstance(Q_ARG(QWidget*, viewport()));
  if (!made)
    qFatal(
        "CollectionView %s: cannot make another %s for \"%s\"; it needs a Q_INVOKABLE constructor taking the "
        "parent widget",
        qPrintable(nameOf(this)), type->className(), qPrintable(identifier));
  // The cast holds because collectPrototypes() records only classes of objects that passed a
  // qobject_cast to this type.
  auto* cell = static_cast<CollectionViewCell*>(made);
  cell->setReuseIdentifier(identifier);
  cell->hide();
  // When destroyed is emitted the cell's own class has already been torn down, so the pointer is
  // only compared and the identifier comes from the capture, not from the cell.
  connect(cell, &QObject::destroyed, this, [this, cell, identifier] {
    pool_[identifier].removeAll(cell);
    std::erase_if(previous_, [cell](const auto& entry) { return entry.second == cell; });
    for (auto it = visible_.begin(); it != visible_.end(); ++it) {
      if (it->second != cell) continue;
      visible_.erase(it);
      break;
    }
  });
  return cell;
}

CollectionViewCell* CollectionView::cellForItem(int item) const {
  const auto found = visible_.find(item);
  return found == visible_.end() ? nullptr : found->second;
}

int CollectionView::itemForCell(const CollectionViewCell* cell) const {
  for (const auto& [item, shown] : visible_)
    if (shown == cell) return item;
  return -1;
}

QList<int> CollectionView::visibleItems() const {
  QList<int> items;
  for (const auto& [item, cell] : visible_) items << item;
  return items;
}

QList<CollectionViewCell*> CollectionView::visibleCells() const {
  QList<CollectionViewCell*> cells;
  for (const auto& [item, cell] : visible_) cells << cell;
  return cells;
}

void CollectionView::scrollToItem(int item) {
  const QRect rect = rectForItem(item);
  if (rect.isNull()) return;
  const int top = rect.top() - kFocusRingOutset;
  // The focus ring has to come into view as well. In a view 400 high, an item whose bottom is at
  // 419 gives 422 here, so the view scrolls by 23 and the ring ends on pixel 399, the last one.
  const int bottom = rect.bottom() + kFocusRingOutset;
  QScrollBar* bar = verticalScrollBar();
  if (top < 0)
    bar->setValue(bar->value() + top);
  else if (bottom >= viewport()->height())
    bar->setValue(bar->value() + bottom - viewport()->height() + 1);
}

void CollectionView::setCurrentItem(int item) {
  ensureLoaded();
  const int wanted = item >= 0 && item < items_ ? item : -1;
  if (current_ == wanted) return;
  current_ = wanted;
  // Scrolling comes before the announcement because only items in view have a cell, and
  // announceCurrent() needs one.
  if (current_ >= 0) scrollToItem(current_);
  viewport()->update();
  announceCurrent();
}

// Selection and current item are set before the delegate is called, so it sees the new state. An
// item that was already selected is reported again.
void CollectionView::activateItem(int item) {
  ensureLoaded();
  if (item < 0 || item >= items_) return;
  setCurrentItem(item);
  selected_ = item;
  viewport()->update();
  if (delegate_) delegate_->didSelectItem(this, item);
}

void CollectionView::announceCurrent() {
  if (!hasFocus() || !QAccessible::isActive()) return;
  if (CollectionViewCell* cell = cellForItem(current_)) {
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  }
}

// ---- events ---------------------------------------------------------------------------------

bool CollectionView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Paint) paintFocus();
  return QAbstractScrollArea::viewportEvent(event);
}

void CollectionView::paintFocus() {
  if (!hasFocus() || current_ < 0) return;
  const QRect rect =
      rectForItem(current_).adjusted(-kFocusRingOutset, -kFocusRingOutset, kFocusRingOutset, kFocusRingOutset);
  QPainter painter(viewport());
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
  painter.setBrush(Qt::NoBrush);
  // Cells are child widgets and paint over the viewport, so the ring has to lie outside the cell.
  // Outset by 3, inset by 1 and drawn with a pen 2 wide, it covers 1 to 3 points from the cell's
  // edge.
  painter.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 8, 8);
}

void CollectionView::scrollContentsBy(int, int) {
  // With a reload pending, the old frames and cells are about to be replaced, so placing them is
  // left to the layout that loads the new items.
  if (!needsReload_) layoutItems();
}

void CollectionView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (isVisible()) layoutItems();
}

void CollectionView::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  layoutItems();
}

void CollectionView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  pressed_ = true;
  dragging_ = false;
  pressPos_ = event->position().toPoint();
  // The drag is measured from this starting value, not added up from move to move.
  pressScroll_ = verticalScrollBar()->value();
  pressItem_ = itemAt(viewport()->mapFrom(this, pressPos_));
  event->accept();
}

void CollectionView::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return QAbstractScrollArea::mouseMoveEvent(event);
  const QPoint delta = event->position().toPoint() - pressPos_;
  // Once a drag has begun it stays one, even if the pointer returns to where it started, so its
  // release does not activate an item.
  if (!dragging_ && delta.manhattanLength() >= kDragStartDistance) dragging_ = true;
  // Content follows the pointer: from scroll 100, a drag 30 up gives 130. The scroll bar limits
  // the value to its range.
  if (dragging_) verticalScrollBar()->setValue(pressScroll_ - delta.y());
  event->accept();
}

void CollectionView::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_ || event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
  pressed_ = false;
  const bool tap = !dragging_;
  dragging_ = false;
  event->accept();
  if (!tap || pressItem_ < 0) return;
  // A click counts only if it is released on the item it was pressed on.
  if (itemAt(viewport()->mapFrom(this, event->position().toPoint())) == pressItem_) activateItem(pressItem_);
}

int CollectionView::itemInDirection(int from, int dx, int dy) {
  if (from < 0) return items_ > 0 ? 0 : -1;
  // Left and right step through the items by index, so right from the end of a row goes to the
  // start of the next. ensureLoaded() keeps current_ below items_, so the list is not empty here.
  if (dy == 0) return std::clamp(from + dx, 0, items_ - 1);
  // The nearest item in the next row up or down, by its centre.
  const QRectF origin = frames_[size_t(from)];
  int best = from;
  qreal bestScore = 0;
  for (int i = 0; i < items_; ++i) {
    const QRectF frame = frames_[size_t(i)];
    const qreal rows = (frame.center().y() - origin.center().y()) * dy;
    // Items of a row are centred on the same height, so this skips the item's own row and the rows
    // on the other side.
    if (rows <= 1) continue;
    // Height counts four times as much as sideways distance. With rows 100 apart, an item in the
    // next row but 220 to the side scores 620 and beats the one straight ahead two rows away, at
    // 800. If there is no row that way, the item stays where it is.
    const qreal score = rows * 4 + std::abs(frame.center().x() - origin.center().x());
    if (best == from || score < bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

void CollectionView::keyPressEvent(QKeyEvent* event) {
  ensureLoaded();
  computeFrames();
  int next = current_;
  switch (event->key()) {
    case Qt::Key_Left:
      next = itemInDirection(current_, -1, 0);
      break;
    case Qt::Key_Right:
      next = itemInDirection(current_, 1, 0);
      break;
    case Qt::Key_Up:
      next = itemInDirection(current_, 0, -1);
      break;
    case Qt::Key_Down:
      next = itemInDirection(current_, 0, 1);
      break;
    case Qt::Key_Home:
      next = items_ > 0 ? 0 : -1;
      break;
    case Qt::Key_End:
      // On an empty view this is -1, which setCurrentItem() takes as no current item.
      next = items_ - 1;
      break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (current_ >= 0) activateItem(current_);
      event->accept();
      return;
    default:
      // Page Up and Page Down are among the keys left to the base class, which scrolls by the page
      // step set in layoutItems().
      return QAbstractScrollArea::keyPressEvent(event);
  }
  setCurrentItem(next);
  event->accept();
}

// current_ is set here directly and not through setCurrentItem(), so taking focus does not scroll
// the view.
void CollectionView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  ensureLoaded();
  // The keyboard starts on the first item in view.
  if (current_ < 0 && !visible_.empty()) current_ = visible_.begin()->first;
  viewport()->update();
  announceCurrent();
}

void CollectionView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}
