// The collection view: cells asked for only as their items come into view
// and reused as others scroll out, a reload that configures the items in
// view again on their own cells, the flow layout's rows, selection by a
// click, the keyboard and a screen reader, a drag that scrolls instead, and
// a cell's alpha and transform drawn only while they are not at rest.
#include <QAccessible>
#include <QScrollBar>
#include <QtTest>

#include "Collection/CollectionView.h"
#include "Collection/CollectionViewCell.h"
#include "Collection/CollectionViewDataSource.h"
#include "Collection/CollectionViewDelegate.h"
#include "Collection/CollectionViewFlowLayout.h"

namespace {

class Source : public CollectionViewDataSource, public CollectionViewDelegate {
 public:
  int count = 40;
  QSizeF size = QSizeF(90, 90);
  QList<int> configured;
  QList<int> selected;
  QSet<CollectionViewCell*> cells;

  int numberOfItems(CollectionView*) override { return count; }
  CollectionViewCell* cellForItem(CollectionView* view, int item) override {
    configured << item;
    CollectionViewCell* cell = view->dequeueReusableCell("Tile", item);
    cell->setAccessibleName(QStringLiteral("Item %1").arg(item));
    cell->setAccessibilityChecked(item % 2 == 0);
    cells.insert(cell);
    return cell;
  }
  void didSelectItem(CollectionView*, int item) override { selected << item; }
  QSizeF sizeForItem(CollectionView*, CollectionViewFlowLayout* layout, int) override {
    layout->sectionInset = QMarginsF(10, 5, 10, 5);
    layout->itemSize = size;
    return size;
  }
};

}  // namespace

class TestCollectionView : public QObject {
  Q_OBJECT
  std::unique_ptr<CollectionView> view;
  std::unique_ptr<Source> source;

  // 400 wide: four 90-point items a row between insets of 10; 300 high: three rows in view.
  void make(bool show = true) {
    source = std::make_unique<Source>();
    view = std::make_unique<CollectionView>();
    auto* prototype = new CollectionViewCell(view.get());
    prototype->setReuseIdentifier("Tile");
    view->setMinimumInteritemSpacing(5);
    view->setMinimumLineSpacing(10);
    view->resize(400, 300);
    view->setDataSource(source.get());
    view->setDelegate(source.get());
    if (show) {
      view->show();
      QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
  }

  static QList<int> range(int first, int last) {
    QList<int> numbers;
    for (int n = first; n <= last; ++n) numbers << n;
    return numbers;
  }

 private slots:
  void cleanup() {
    view.reset();
    source.reset();
  }

  void onlyItemsInViewAreConfigured() {
    make(false);
    view->reloadData();
    QVERIFY(source->configured.isEmpty());
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    // Rows at 5, 105, 205 (and 305, out of view).
    QCOMPARE(view->visibleItems(), range(0, 11));
    QCOMPARE(source->configured, range(0, 11));
    source->configured.clear();
    view->verticalScrollBar()->setValue(200);
    // Rows from 205 to 495 are in view now.
    QCOMPARE(view->visibleItems(), range(8, 19));
    QCOMPARE(source->configured, range(12, 19));
    // Cells that scrolled out were reused.
    QCOMPARE(source->cells.size(), 12);
  }

  void aReloadConfiguresTheItemsInViewOnTheirOwnCells() {
    make();
    QHash<int, CollectionViewCell*> before;
    for (int item : view->visibleItems()) before[item] = view->cellForItem(item);
    source->configured.clear();
    view->reloadData();
    QCOMPARE(source->configured, range(0, 11));
    for (int item : view->visibleItems()) QCOMPARE(view->cellForItem(item), before[item]);
    QCOMPARE(view->itemForCell(before[3]), 3);
  }

  void theFlowLayoutSpreadsItsRows() {
    make();
    // 380 points for four items of 90: the three gaps share the 20 left over.
    QCOMPARE(view->rectForItem(0), QRect(10, 5, 90, 90));
    QCOMPARE(view->rectForItem(1).left(), 107);
    QCOMPARE(view->rectForItem(3).left(), 300);
    QCOMPARE(view->rectForItem(4), QRect(10, 105, 90, 90));
    // A last row short of items keeps the columns above it.
    source->count = 6;
    view->reloadData();
    QCOMPARE(view->rectForItem(5).left(), 107);
    QCOMPARE(view->rectForItem(5).top(), 105);
    // Items wider than the room still get a row each.
    source->size = QSizeF(500, 50);
    view->reloadData();
    QCOMPARE(view->rectForItem(1).top(), 65);
  }

  void clickKeyboardAndScreenReaderSelect() {
    make();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->rectForItem(5).center());
    QCOMPARE(source->selected, QList<int>{5});
    QCOMPARE(view->selectedItem(), 5);
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Right);
    QTest::keyClick(view.get(), Qt::Key_Down);
    QCOMPARE(view->currentItem(), 10);
    QTest::keyClick(view.get(), Qt::Key_Space);
    QCOMPARE(source->selected, (QList<int>{5, 10}));

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view.get());
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), 12);
    QAccessibleInterface* third = list->child(2);
    QCOMPARE(third->role(), QAccessible::ListItem);
    QCOMPARE(third->text(QAccessible::Name), QString("Item 2"));
    QVERIFY(third->state().checkable && third->state().checked);
    QVERIFY(!list->child(3)->state().checked);
    QCOMPARE(list->indexOfChild(third), 2);
    third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(source->selected, (QList<int>{5, 10, 2}));
    QVERIFY(third->state().selected);
  }

  void aDragScrollsInsteadOfSelecting() {
    make();
    const QPoint from = view->rectForItem(9).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->viewport(), from - QPoint(0, 60));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, from - QPoint(0, 60));
    QVERIFY(source->selected.isEmpty());
    QCOMPARE(view->verticalScrollBar()->value(), 60);
  }

  void alphaAndTransformOnlyWhileAnimated() {
    make();
    CollectionViewCell* cell = view->cellForItem(0);
    QVERIFY(!cell->graphicsEffect());
    cell->setTransform(QTransform::fromScale(0.5, 0.5));
    QVERIFY(cell->graphicsEffect());
    cell->setTransform(QTransform());
    cell->setAlpha(0.3);
    QVERIFY(cell->graphicsEffect());
    cell->setAlpha(1.0);
    QVERIFY(!cell->graphicsEffect());
  }
};

QTEST_MAIN(TestCollectionView)
#include "tst_collectionview.moc"
