// A scrolling grid of items in one section, as a phone's collection view: a
// data source gives the item count and a cell per item, and only the items
// in view hold cells. A cell is asked for when its item comes into view
// (never for an item out of view), and cells that scroll out wait in a pool
// by reuse identifier until another item asks for one. Items are laid out
// by a flow layout whose item size the delegate may give per item.
//
// The delegate hears selections: a click on an item, or Space or Return on
// the keyboard's current item, which the arrow keys move. A drag scrolls,
// as a finger would; the wheel scrolls too. Cell prototypes are
// CollectionViewCell children the interface file puts inside the view, each
// with its reuse identifier. Screen readers see the view as a list of the
// items in view (CollectionViewAccessible).
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <map>
#include <vector>

#include "Collection/CollectionViewFlowLayout.h"

class CollectionViewCell;
class CollectionViewDataSource;
class CollectionViewDelegate;

class CollectionView : public QAbstractScrollArea {
  Q_OBJECT
  Q_PROPERTY(QSizeF itemSize READ itemSize WRITE setItemSize)
  Q_PROPERTY(qreal minimumInteritemSpacing READ minimumInteritemSpacing WRITE setMinimumInteritemSpacing)
  Q_PROPERTY(qreal minimumLineSpacing READ minimumLineSpacing WRITE setMinimumLineSpacing)
 public:
  // A press that moves further than this scrolls instead of selecting.
  static constexpr int kDragStartDistance = 8;

  explicit CollectionView(QWidget* parent = nullptr);
  ~CollectionView() override;

  CollectionViewDataSource* dataSource() const { return dataSource_; }
  void setDataSource(CollectionViewDataSource* source);
  CollectionViewDelegate* delegate() const { return delegate_; }
  void setDelegate(CollectionViewDelegate* delegate);

  CollectionViewFlowLayout* flowLayout() { return &layout_; }
  QSizeF itemSize() const { return layout_.itemSize; }
  void setItemSize(const QSizeF& size);
  qreal minimumInteritemSpacing() const { return layout_.minimumInteritemSpacing; }
  void setMinimumInteritemSpacing(qreal spacing);
  qreal minimumLineSpacing() const { return layout_.minimumLineSpacing; }
  void setMinimumLineSpacing(qreal spacing);

  // Asks the data source for everything again: the items in view are
  // configured anew, the others when they come into view.
  void reloadData();
  int numberOfItems();

  // A cell for the data source to fill: one that scrolled out, or a new one
  // of the prototype's class (no prototype is a programming error).
  CollectionViewCell* dequeueReusableCell(const QString& identifier, int item);

  // The cell showing item, if the item is in view.
  CollectionViewCell* cellForItem(int item) const;
  // The item a cell in view shows, or -1.
  int itemForCell(const CollectionViewCell* cell) const;
  QList<int> visibleItems() const;
  QList<CollectionViewCell*> visibleCells() const;
  // An item's place in viewport coordinates, and the item at a point of the viewport (or -1).
  QRect rectForItem(int item);
  int itemAt(const QPoint& point);
  void scrollToItem(int item);

  int selectedItem() const { return selected_; }
  // The item the arrow keys move and Space or Return selects; -1 for none.
  int currentItem() const { return current_; }
  void setCurrentItem(int item);
  // What a tap on the item does: it becomes current and selected, and the
  // delegate hears of the selection.
  void activateItem(int item);

 protected:
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ensureLoaded();
  void computeFrames();
  void layoutItems();
  void collectPrototypes();
  CollectionViewCell* makeFromPrototype(const QString& identifier);
  void recycle(CollectionViewCell* cell, bool hide = true);
  void paintFocus();
  void announceCurrent();
  int itemInDirection(int from, int dx, int dy);

  CollectionViewDataSource* dataSource_ = nullptr;
  CollectionViewDelegate* delegate_ = nullptr;
  CollectionViewFlowLayout layout_;

  bool needsReload_ = true;
  bool framesValid_ = false;
  bool inLayout_ = false;
  int items_ = 0;
  int framesWidth_ = -1;
  std::vector<QRectF> frames_;  // content coordinates
  qreal contentHeight_ = 0;
  std::map<int, CollectionViewCell*> visible_;
  // The cells items had before a reload, until the next layout has asked for them.
  std::map<int, CollectionViewCell*> previous_;
  QHash<QString, QList<CollectionViewCell*>> pool_;
  QHash<QString, const QMetaObject*> prototypeClasses_;
  QSet<QObject*> prototypeObjects_;

  int selected_ = -1;
  int current_ = -1;
  bool pressed_ = false;
  bool dragging_ = false;
  QPoint pressPos_;
  int pressScroll_ = 0;
  int pressItem_ = -1;
};
