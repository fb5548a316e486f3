// A scrolling table of rows in one section, as a phone's table view: a data
// source gives the row count and a cell per row, and only the rows in view
// hold cells; cells that scroll out wait in a pool by reuse identifier until
// a row asks for one again. Rows take the height their cell needs (or a
// fixed one); rows not yet measured count with an estimate.
//
// The delegate hears selections (a click, Space or Return on the focused
// row) and gives each row's trailing actions: dragging a row to the left
// reveals them, clicking one or dragging far enough runs it, and the Delete
// key and the row's context menu run the same handlers. Up and Down move the
// keyboard focus between rows.
//
// Cell prototypes are TableViewCell children that the interface file puts
// inside the view, each with its reuse identifier. Row animations run on the
// clock. Screen readers see the table as a list of its rows in view
// (TableViewAccessible), whose actions take the same paths as a tap and a
// swipe.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <map>
#include <vector>

#include "Table/SwipeAction.h"

class QAbstractAnimation;
class QAbstractButton;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

class TableView : public QAbstractScrollArea {
  Q_OBJECT
  Q_PROPERTY(qreal rowHeight READ rowHeight WRITE setRowHeight)
  Q_PROPERTY(qreal estimatedRowHeight READ estimatedRowHeight WRITE setEstimatedRowHeight)
  Q_PROPERTY(int rowSpacing READ rowSpacing WRITE setRowSpacing)
  Q_PROPERTY(int horizontalInset READ horizontalInset WRITE setHorizontalInset)
  Q_PROPERTY(int verticalInset READ verticalInset WRITE setVerticalInset)
 public:
  // The values a phone's row animations have.
  enum class RowAnimation { Fade = 0, Right = 1, Left = 2, Top = 3, Bottom = 4, None = 5, Middle = 6, Automatic = 100 };

  // A row height that follows the cell's content.
  static constexpr qreal automaticDimension = -1;
  static constexpr int kRowAnimationMs = 250;
  static constexpr int kSwipeSettleMs = 200;
  static constexpr int kSwipeActionWidth = 74;
  // A drag this long, mostly sideways, starts a swipe instead of a click.
  static constexpr int kSwipeStartDistance = 8;
  // Let go past this share of the row's width, a swipe runs the first action.
  static constexpr qreal kFullSwipeFraction = 0.6;

  explicit TableView(QWidget* parent = nullptr);
  ~TableView() override;

  TableViewDataSource* dataSource() const { return dataSource_; }
  void setDataSource(TableViewDataSource* source);
  TableViewDelegate* delegate() const { return delegate_; }
  void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }

  qreal rowHeight() const { return rowHeight_; }
  void setRowHeight(qreal height);
  qreal estimatedRowHeight() const { return estimatedRowHeight_; }
  void setEstimatedRowHeight(qreal height);
  int rowSpacing() const { return rowSpacing_; }
  void setRowSpacing(int spacing);
  int horizontalInset() const { return horizontalInset_; }
  void setHorizontalInset(int inset);
  int verticalInset() const { return verticalInset_; }
  void setVerticalInset(int inset);

  // Asks the data source for everything again. The first layout does this
  // by itself.
  void reloadData();
  int numberOfRows();

  // The data source has already changed: rows were added at these rows of
  // the new list, or removed from these rows of the old one. A count that
  // does not match is a programming error and stops the process.
  void insertRows(QList<int> rows, RowAnimation animation);
  void deleteRows(QList<int> rows, RowAnimation animation);
  // The cells of these rows are asked for anew.
  void reloadRows(const QList<int>& rows, RowAnimation animation);

  // A cell for the data source to fill: one that scrolled out, or a new one
  // made from the prototype of that identifier (none is a programming error).
  TableViewCell* dequeueReusableCell(const QString& identifier, int row);

  // The cell showing row, if the row is in view.
  TableViewCell* cellForRow(int row) const;
  // The row a cell in view shows, or -1 (a cell waiting for reuse, say).
  int rowForCell(const TableViewCell* cell) const;
  QList<TableViewCell*> visibleCells() const;
  QList<int> visibleRows() const;
  // The row at a point of the viewport, or -1.
  int rowAt(const QPoint& point) const;
  // A row's place in viewport coordinates.
  QRect rectForRow(int row) const;
  void scrollToRow(int row);

  int selectedRow() const { return selectedRow_; }
  void selectRow(int row, bool animated = false);
  void deselectRow(int row, bool animated);
  // The row the arrow keys move and Space or Return selects; -1 for none.
  int currentRow() const { return currentRow_; }
  void setCurrentRow(int row);

  // The row whose trailing actions are shown, or -1, and the button of each.
  int swipedRow() const { return swipeRow_; }
  QAbstractButton* swipeActionButton(int index) const;
  qreal swipeOffset() const { return swipeOffset_; }
  void closeSwipe(bool animated);

  // The text a menu and a screen reader give an action: its title, or for an
  // untitled destructive one "Delete".
  static QString actionText(const SwipeAction& action);

 protected:
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // A screen reader's actions on a row run the same paths as the gestures.
  friend class TableViewCellAccessible;

  enum class Gesture { None, Pressed, Swiping, Swallowed };

  void ensureLoaded();
  void layoutRows();
  qreal heightOf(int row) const;
  qreal rowTop(int row) const;
  qreal contentHeight() const;
  int rowWidth() const;
  qreal measure(TableViewCell* cell) const;
  TableViewCell* configuredCell(int row);
  void recycle(TableViewCell* cell);
  void collectPrototypes();
  TableViewCell* makeFromPrototype(const QString& identifier);
  void shiftRows(int from, int by);
  void checkCount(int expected, const char* what);
  void fadeOutSnapshot(const QPixmap& snapshot, const QRect& rect, RowAnimation animation);
  void fadeIn(TableViewCell* cell);
  void updateFocusLook();
  // Tells a screen reader which cell has the focus now, while the table has it.
  void announceCurrentRow();
  // What a tap on the row does: it becomes the current and selected row and
  // the delegate hears of the selection.
  void activateRow(int row);
  QList<SwipeAction> trailingActions(int row);

  void beginSwipe(int row, const QList<SwipeAction>& actions);
  void setSwipeOffset(qreal offset);
  void settleSwipe(qreal target);
  void layoutSwipeView();
  void performSwipeAction(int index, QWidget* source);
  void finishSwipeAction(int row, bool performed);
  void runAction(int row, const SwipeAction& action, QWidget* source);
  qreal openSwipeWidth() const;

  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* delegate_ = nullptr;
  qreal rowHeight_ = automaticDimension;
  qreal estimatedRowHeight_ = 44;
  int rowSpacing_ = 0;
  int horizontalInset_ = 0;
  int verticalInset_ = 0;

  bool needsReload_ = true;
  bool inLayout_ = false;
  bool layoutAgain_ = false;
  int rows_ = 0;
  int measuredWidth_ = -1;
  std::vector<qreal> heights_;  // -1: not measured yet
  std::map<int, TableViewCell*> visible_;
  QHash<QString, QList<TableViewCell*>> pool_;
  QHash<QString, const QMetaObject*> prototypeClasses_;
  QHash<QString, QPointer<TableViewCell>> prototypes_;
  QSet<QObject*> prototypeObjects_;

  int selectedRow_ = -1;
  int currentRow_ = -1;

  Gesture gesture_ = Gesture::None;
  int pressRow_ = -1;
  QPoint pressPos_;

  int swipeRow_ = -1;
  qreal swipeOffset_ = 0;
  QList<SwipeAction> swipeActions_;
  QPointer<QWidget> swipeView_;
  QList<QAbstractButton*> swipeButtons_;
  QPointer<QAbstractAnimation> swipeAnimation_;
};
