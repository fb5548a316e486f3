// The table view: cells only for the rows in view and reused as rows scroll,
// heights that follow the content, rows inserted, deleted and reloaded in
// step with the data source, the trailing swipe and the keyboard and menu
// paths to the same actions, the label's strikethrough, and what a screen
// reader reads and does through the accessible list of rows.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>

#include "Core/Clock.h"
#include "StoppingChild.h"
#include "Table/SwipeAction.h"
#include "Table/TableView.h"
#include "Table/TableViewCell.h"
#include "Table/TableViewCellLabel.h"
#include "Table/TableViewDataSource.h"
#include "Table/TableViewDelegate.h"
#include "TestEnvironment.h"

namespace {

// Prototype and cellForRow() must use the same identifier, as the table finds the cell to make or
// reuse by it.
const QString kIdentifier = QStringLiteral("row");

// A list of texts, one row each, that remembers what the table asked and did.
class Rows : public TableViewDataSource, public TableViewDelegate {
 public:
  QStringList texts;
  // Rows in the order the table asked for them. A test clears it before a change to see which
  // cells that change had to fetch again.
  QList<int> asked;
  QList<int> selected;
  QList<int> performed;
  // The widget given to the action each time: the revealed button after a swipe, the row's cell
  // for a key, the menu or a screen reader.
  QList<QWidget*> sources;
  QSet<int> checked;  // rows that show the checkmark
  bool swipeable = true;

  int numberOfRows(TableView*) override { return int(texts.size()); }
  // Text and accessory are both set on each call, even to None, because a reused cell still shows
  // what its last row had. A row past the end gets an empty text instead of a failed assertion.
  TableViewCell* cellForRow(TableView* table, int row) override {
    asked << row;
    TableViewCell* cell = table->dequeueReusableCell(kIdentifier, row);
    cell->textLabel()->setText(texts.value(row));
    cell->setAccessoryType(checked.contains(row) ? TableViewCell::AccessoryType::Checkmark
                                                 : TableViewCell::AccessoryType::None);
    return cell;
  }
  void didSelectRow(TableView*, int row) override { selected << row; }
  // Builds new actions on each call, with the row number fixed inside the handler. Actions kept
  // across an insert or delete would report the old row. An empty list means the row has none, and
  // a destructive action without a title is expected to read "Delete".
  QList<SwipeAction> trailingSwipeActions(TableView*, int row) override {
    if (!swipeable) return {};
    return {SwipeAction(SwipeAction::Style::Destructive, QString(),
                        [this, row](const SwipeAction&, QWidget* source, const SwipeAction::Completion& done) {
                          performed << row;
                          sources << source;
                          done(true);
                        })};
  }
};

QAccessibleInterface* accessibleOf(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// Passes null on, so a missing interface fails a test's check instead of crashing it.
QAccessibleActionInterface* actionsOf(QAccessibleInterface* item) { return item ? item->actionInterface() : nullptr; }

QStringList numbered(int count) {
  QStringList texts;
  for (int i = 0; i < count; ++i) texts << QStringLiteral("Row %1").arg(i);
  return texts;
}

// Runs in a child process, where each case makes a mistake that must stop the program. Reaching
// the return with 0 tells the parent that nothing stopped it.
int fatalChild(const QString& what) {
  TestEnvironment env;
  Rows rows;
  rows.texts = numbered(3);
  TableView table;
  table.setDataSource(&rows);
  auto* prototype = new TableViewCell(&table);
  prototype->setReuseIdentifier(kIdentifier);
  table.resize(300, 300);
  table.show();
  if (what == "prototype") {
    table.dequeueReusableCell(QStringLiteral("no-such-cell"), 0);
  } else if (what == "count") {
    // The table shows 3 rows. The list grows by two to 5, but only one insert is announced, so the
    // table expects 3 + 1 = 4 and must stop.
    rows.texts << QStringLiteral("one");
    rows.texts << QStringLiteral("two");
    table.insertRows({3}, TableView::RowAnimation::None);
  }
  return 0;
}

}  // namespace

class TestTableView : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  std::unique_ptr<TableView> table;
  std::unique_ptr<Rows> rows;

  // Sets up a shown table of count rows with this class's own data source as its delegate too. The
  // prototype is in place before the data source is set, since the first cells are made from it.
  // The window is made active because keyboard focus depends on that.
  void stage(int count, QSize size = QSize(320, 440)) {
    rows = std::make_unique<Rows>();
    rows->texts = numbered(count);
    table = std::make_unique<TableView>();
    auto* prototype = new TableViewCell(table.get());
    prototype->setObjectName(QStringLiteral("prototype"));
    prototype->setReuseIdentifier(kIdentifier);
    prototype->setCornerRadius(10);
    table->setDataSource(rows.get());
    table->setDelegate(rows.get());
    table->resize(size);
    table->show();
    QApplication::setActiveWindow(table.get());
  }

  // Cells the table made, the prototype not counted.
  int heldCells() const { return int(table->findChildren<TableViewCell*>().size()) - 1; }

  QPoint centreOf(int row) const { return table->rectForRow(row).center(); }

  // Drags a row to the left by the given pixels, starting right of its centre. The way is cut into
  // four moves, so 60 becomes 15, 30, 45 and 60, and the table sees a growing drag and not one
  // jump. The release is at the full distance.
  void drag(int row, int by) {
    QWidget* viewport = table->viewport();
    const QPoint start = table->rectForRow(row).center() + QPoint(60, 0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(viewport, start - QPoint(by * step / 4, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start - QPoint(by, 0));
  }

  // Reads the texts from the cells on show, not from the data source, so a cell left with an old
  // text is noticed.
  QStringList shownTexts() const {
    QStringList texts;
    for (int row : table->visibleRows()) texts << table->cellForRow(row)->textLabel()->text();
    return texts;
  }

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() {
    // The table goes first because it was given a plain pointer to rows, which must stay valid as
    // long as the table does.
    table.reset();
    rows.reset();
    env.reset();
  }

  void onlyTheRowsInViewHoldCells() {
    stage(1000);
    const QList<int> first = table->visibleRows();
    QVERIFY(!first.isEmpty());
    QCOMPARE(first.first(), 0);
    QCOMPARE(rows->asked, first);  // nothing asked for rows out of view
    const int inView = int(first.size());
    // With rows 44 high, 440 pixels hold 10 whole rows, and an eleventh when the top and bottom
    // rows are only partly in view.
    QVERIFY(inView <= 440 / 44 + 1);

    int most = heldCells();
    QScrollBar* bar = table->verticalScrollBar();
    // A step of 37 is shorter than a row and does not divide 44, so the stops fall at many
    // different offsets and rows come and go one at a time. At each stop both the text and the
    // place of a cell must fit its row.
    for (int value = 0; value < bar->maximum(); value += 37) {
      bar->setValue(value);
      most = std::max(most, heldCells());
      for (int row : table->visibleRows()) {
        QCOMPARE(table->cellForRow(row)->textLabel()->text(), QStringLiteral("Row %1").arg(row));
        QCOMPARE(table->cellForRow(row)->geometry().top(), table->rectForRow(row).top());
      }
    }
    bar->setValue(bar->maximum());
    QCOMPARE(table->visibleRows().last(), 999);
    bar->setValue(0);
    QCOMPARE(table->visibleRows().first(), 0);
    QCOMPARE(table->cellForRow(0)->textLabel()->text(), QStringLiteral("Row 0"));
    // Jumps of a whole list and steps of a few rows reuse the same few cells.
    QVERIFY2(std::max(most, heldCells()) <= inView + 2, qPrintable(QString::number(most)));
  }

  void rowHeightsFollowTheirContent() {
    stage(0, QSize(300, 500));
    // The middle text has two words of 40 wide letters, too long for one line at a width of 300,
    // so its row must grow while its neighbours keep the minimum height.
    rows->texts = {QStringLiteral("Short"), QString(40, QLatin1Char('w')) + QStringLiteral(" and ") + QString(40, 'w'),
                   QStringLiteral("Short again")};
    table->reloadData();
    QCOMPARE(table->rectForRow(0).height(), TableViewCell::kMinimumHeight);
    const QRect tall = table->rectForRow(1);
    QVERIFY(tall.height() > TableViewCell::kMinimumHeight);
    QCOMPARE(tall.height(), table->cellForRow(1)->heightForWidth(tall.width()));
    // In Qt a rectangle's bottom() is its top plus its height minus 1, so the next row begins one
    // pixel further, with no gap and no overlap.
    QCOMPARE(table->rectForRow(2).top(), tall.bottom() + 1);

    // A fixed height overrides the content, so the tall row shrinks to 60 as well.
    table->setRowHeight(60);
    for (int row = 0; row < 3; ++row) QCOMPARE(table->rectForRow(row).height(), 60);
  }

  void changesKeepCellsInStepWithTheList() {
    stage(3);
    // The selected and the current row differ on purpose, so a change that moves only one of them,
    // or mixes them up, is noticed.
    table->selectRow(2);
    table->setCurrentRow(1);
    rows->asked.clear();

    // The list changes first and the table is told after, because the table compares its own count
    // with the data source when it is told.
    rows->texts.insert(0, QStringLiteral("New"));
    table->insertRows({0}, TableView::RowAnimation::Top);
    QCOMPARE(rows->asked, QList<int>{0});  // the other rows keep their cells
    QCOMPARE(shownTexts(), (QStringList{"New", "Row 0", "Row 1", "Row 2"}));
    // One row went in above both, so the selection moves from 2 to 3 and the current row from 1 to
    // 2.
    QCOMPARE(table->selectedRow(), 3);
    QCOMPARE(table->currentRow(), 2);

    rows->asked.clear();
    rows->texts.removeAt(1);
    table->deleteRows({1}, TableView::RowAnimation::Top);
    // A delete needs no new cell. Row 1 was above both marks, so they move back, from 3 to 2 and
    // from 2 to 1.
    QCOMPARE(rows->asked, QList<int>{});
    QCOMPARE(shownTexts(), (QStringList{"New", "Row 1", "Row 2"}));
    QCOMPARE(table->selectedRow(), 2);
    QCOMPARE(table->currentRow(), 1);
    QCOMPARE(table->cellForRow(1)->geometry().top(), table->rectForRow(1).top());

    rows->texts[2] = QStringLiteral("Changed");
    table->reloadRows({2}, TableView::RowAnimation::Automatic);
    QCOMPARE(rows->asked, QList<int>{2});
    QCOMPARE(shownTexts(), (QStringList{"New", "Row 1", "Changed"}));

    // The animations only leave pictures behind, which go on the clock.
    QVERIFY(!table->viewport()->findChildren<QWidget*>("rowSnapshot").isEmpty());
    TestEnvironment::advance(TableView::kRowAnimationMs);
    QVERIFY(table->viewport()->findChildren<QWidget*>("rowSnapshot").isEmpty());
  }

  void deletingTheSelectedOrLastRowMovesNothingOutOfRange() {
    stage(2);
    table->selectRow(1);
    table->setCurrentRow(1);
    rows->texts.removeLast();
    table->deleteRows({1}, TableView::RowAnimation::None);
    // The selection ends with its row and does not pass to a neighbour, but the current row steps
    // back from 1 to 0 so the keyboard still has a place. Once the list is empty it is -1 too.
    QCOMPARE(table->selectedRow(), -1);
    QCOMPARE(table->currentRow(), 0);
    rows->texts.clear();
    table->deleteRows({0}, TableView::RowAnimation::None);
    QCOMPARE(table->currentRow(), -1);
    QVERIFY(table->visibleCells().isEmpty());
  }

  void clickSelectsTheRow() {
    stage(3);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centreOf(1));
    QCOMPARE(rows->selected, QList<int>{1});
    QCOMPARE(table->selectedRow(), 1);
    QVERIFY(table->cellForRow(1)->isSelected());
    table->deselectRow(1, true);
    QVERIFY(!table->cellForRow(1)->isSelected());
    // Selecting a row must not set off its swipe action.
    QCOMPARE(rows->performed, QList<int>{});
  }

  void swipe_data() {
    // The drag as a part of the row's width. On a row 320 wide the three cases drag 19, 96 and 240
    // pixels.
    QTest::addColumn<qreal>("share");  // of the row's width
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("runs");
    QTest::newRow("a short drag slides back") << 0.06 << false << false;
    QTest::newRow("past half the action it stays open") << 0.3 << true << false;
    QTest::newRow("far enough it runs the action") << 0.75 << false << true;
  }

  void swipe() {
    QFETCH(qreal, share);
    QFETCH(bool, opens);
    QFETCH(bool, runs);
    stage(3);
    drag(1, qRound(table->rectForRow(1).width() * share));
    // The row slides to its resting place on the test clock, so its position is only read after
    // that time.
    TestEnvironment::advance(TableView::kSwipeSettleMs);
    QCOMPARE(rows->selected, QList<int>{});  // a drag is no click
    QCOMPARE(rows->performed, runs ? QList<int>{1} : QList<int>{});
    QCOMPARE(table->swipedRow(), opens ? 1 : -1);
    // The short drag and the long one that ran the action both end here, with the cell back in its
    // own place.
    if (!opens) {
      QCOMPARE(table->cellForRow(1)->x(), table->rectForRow(1).x());
      return;
    }
    // The open row rests at exactly the action's width, however far past halfway the drag had
    // gone.
    QCOMPARE(table->swipeOffset(), qreal(TableView::kSwipeActionWidth));
    QAbstractButton* button = table->swipeActionButton(0);
    QVERIFY(button && button->isVisible());
    QCOMPARE(button->accessibleName(), QStringLiteral("Delete"));
    // The button's corner is mapped to the viewport, where the cell's geometry is measured, before
    // the two are compared. The cell must end left of the button, or it would cover it and take
    // its clicks.
    QVERIFY(table->cellForRow(1)->geometry().right() < button->mapTo(table->viewport(), QPoint(0, 0)).x());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(rows->performed, QList<int>{1});
    QCOMPARE(rows->sources, QList<QWidget*>{button});
    TestEnvironment::advance(TableView::kSwipeSettleMs);
    QCOMPARE(table->swipedRow(), -1);
  }

  void aClickBesideOpenActionsOnlyClosesThem() {
    stage(3);
    drag(0, 60);
    TestEnvironment::advance(TableView::kSwipeSettleMs);
    QCOMPARE(table->swipedRow(), 0);
    // The click lands on another row, which would normally be selected. While actions are open it
    // is used up by closing them.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centreOf(2));
    TestEnvironment::advance(TableView::kSwipeSettleMs);
    QCOMPARE(table->swipedRow(), -1);
    QCOMPARE(rows->selected, QList<int>{});
    QCOMPARE(rows->performed, QList<int>{});
  }

  void rowsWithoutActionsDoNotSwipe() {
    stage(2);
    rows->swipeable = false;
    // A long drag on a row without actions does nothing, and it must not count as a click when the
    // button is released. The Delete key finds no action either.
    drag(0, 200);
    QCOMPARE(table->swipedRow(), -1);
    QCOMPARE(rows->selected, QList<int>{});
    table->setFocus();
    QTest::keyClick(table.get(), Qt::Key_Delete);
    QCOMPARE(rows->performed, QList<int>{});
  }

  // Focus alone makes row 0 current. Two steps down and Space select 2, one step up and Return
  // select 1, then End and Enter select 3. Moving changes only the current row, so the delegate
  // hears of those three rows and not of the ones passed.
  void theKeyboardMovesTheFocusAndSelects() {
    stage(4);
    table->setFocus();
    QCOMPARE(table->currentRow(), 0);
    QVERIFY(table->cellForRow(0)->showsFocus());
    QTest::keyClick(table.get(), Qt::Key_Down);
    QTest::keyClick(table.get(), Qt::Key_Down);
    QCOMPARE(table->currentRow(), 2);
    QVERIFY(table->cellForRow(2)->showsFocus());
    QVERIFY(!table->cellForRow(0)->showsFocus());
    QTest::keyClick(table.get(), Qt::Key_Space);
    QTest::keyClick(table.get(), Qt::Key_Up);
    QTest::keyClick(table.get(), Qt::Key_Return);
    QTest::keyClick(table.get(), Qt::Key_End);
    QTest::keyClick(table.get(), Qt::Key_Down);  // stays on the last row
    QTest::keyClick(table.get(), Qt::Key_Enter);
    QCOMPARE(rows->selected, (QList<int>{2, 1, 3}));
  }

  void theKeyboardFollowsTheFocusIntoRowsOutOfView() {
    stage(100);
    table->setFocus();
    for (int i = 0; i < 30; ++i) QTest::keyClick(table.get(), Qt::Key_Down);
    // With rows 44 high, row 30 begins at 1320, far below a view of 440. The checks after this
    // show that the table scrolled it fully into view and gave it a cell.
    QCOMPARE(table->currentRow(), 30);
    QVERIFY(table->cellForRow(30));
    QVERIFY(table->viewport()->rect().contains(table->rectForRow(30)));
  }

  void deleteKeyAndContextMenuRunTheSwipeAction_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("Delete key") << "key";
    QTest::newRow("Backspace key") << "backspace";
    QTest::newRow("context menu") << "menu";
  }

  void deleteKeyAndContextMenuRunTheSwipeAction() {
    QFETCH(QString, path);
    stage(3);
    table->setFocus();
    table->setCurrentRow(2);
    if (path == "key") {
      QTest::keyClick(table.get(), Qt::Key_Delete);
    } else if (path == "backspace") {
      QTest::keyClick(table.get(), Qt::Key_Backspace);
    } else {
      // The event is made by hand with both positions, in the viewport and on the screen, and sent
      // straight to the viewport as a right click would be.
      QContextMenuEvent event(QContextMenuEvent::Mouse, centreOf(2), table->viewport()->mapToGlobal(centreOf(2)));
      QApplication::sendEvent(table->viewport(), &event);
      // The menu is already there when sendEvent() returns, so it must open without blocking. One
      // that ran its own loop would stop the test here.
      auto* menu = table->findChild<QMenu*>(QStringLiteral("rowContextMenu"));
      QVERIFY(menu);
      QCOMPARE(menu->actions().size(), 1);
      QCOMPARE(menu->actions().first()->text(), QStringLiteral("Delete"));
      menu->actions().first()->trigger();
      menu->close();
    }
    QCOMPARE(rows->performed, QList<int>{2});
    // No swipe button exists on these paths, so the action is given the row's own cell.
    QCOMPARE(rows->sources, QList<QWidget*>{table->cellForRow(2)});
  }

  void screenReadersSeeAListOfTheRowsInView() {
    stage(100);
    QAccessibleInterface* list = accessibleOf(table.get());
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    // The name is set after the interface was fetched, so the interface has to read it from the
    // table each time.
    table->setAccessibleName(QStringLiteral("Groceries"));
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Groceries"));

    QScrollBar* bar = table->verticalScrollBar();
    // The top, the middle and the end of the list. A child's index counts from the first row in
    // view, so at the end child 0 is a row near 90 and not row 0.
    for (int value : {0, bar->maximum() / 2, bar->maximum()}) {
      bar->setValue(value);
      const QList<int> inView = table->visibleRows();
      QCOMPARE(list->childCount(), inView.size());
      for (int i = 0; i < inView.size(); ++i) {
        QAccessibleInterface* item = list->child(i);
        QVERIFY(item);
        QCOMPARE(item->object(), table->cellForRow(inView[i]));
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), QStringLiteral("Row %1").arg(inView[i]));
        QCOMPARE(item->parent(), list);
        QCOMPARE(list->indexOfChild(item), i);
        QCOMPARE(item->childCount(), 0);  // the text is the item's name, not a child of its own
        QVERIFY(!item->state().invisible);
        // Both rect() and childAt() use screen coordinates, so a row's centre must lead back to
        // the same row.
        const QPoint centre = item->rect().center();
        QCOMPARE(list->childAt(centre.x(), centre.y()), item);
      }
    }
    // Cells waiting for reuse are no rows.
    for (TableViewCell* cell : table->viewport()->findChildren<TableViewCell*>()) {
      if (table->rowForCell(cell) >= 0) continue;
      QCOMPARE(list->indexOfChild(accessibleOf(cell)), -1);
      // A waiting cell still has an interface, which a screen reader may hold on to. With no row
      // behind it, it must offer nothing to do.
      QCOMPARE(actionsOf(accessibleOf(cell))->actionNames(), QStringList{});
    }
  }

  void aRowIsCheckedWhileItShowsTheCheckmark() {
    stage(3);
    rows->checked = {1};
    table->reloadData();
    QAccessibleInterface* list = accessibleOf(table.get());
    const QList<bool> expected{false, true, false};
    for (int row = 0; row < 3; ++row) {
      const QAccessible::State state = list->child(row)->state();
      QCOMPARE(bool(state.checked), expected[row]);
      // A row without the mark is not even checkable, so a screen reader does not call each plain
      // row an unchecked box.
      QCOMPARE(bool(state.checkable), expected[row]);
    }
    // A disclosure indicator is no check.
    table->cellForRow(0)->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    QVERIFY(!list->child(0)->state().checked);

    // Only the data source changes the look, and the reader follows it.
    rows->checked = {2};
    // Both rows are reloaded because both change: the mark leaves row 1 and comes to row 2.
    table->reloadRows({1, 2}, TableView::RowAnimation::None);
    QVERIFY(!list->child(1)->state().checked);
    QVERIFY(list->child(2)->state().checked);
  }

  void aRowsActionsAreATapAndItsSwipeActions_data() {
    QTest::addColumn<bool>("swipeable");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("with a delete action")
        << true << QStringList{QAccessibleActionInterface::pressAction(), QStringLiteral("Delete")};
    QTest::newRow("without swipe actions") << false << QStringList{QAccessibleActionInterface::pressAction()};
  }

  void aRowsActionsAreATapAndItsSwipeActions() {
    QFETCH(bool, swipeable);
    QFETCH(QStringList, names);
    stage(4);
    // Changed after the table is shown, which works because the actions are asked for when they
    // are needed.
    rows->swipeable = swipeable;
    QAccessibleActionInterface* actions = actionsOf(accessibleOf(table->cellForRow(2)));
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), names);

    // A press is a tap: the row becomes current and selected, and the delegate hears of it.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(rows->selected, QList<int>{2});
    QCOMPARE(table->selectedRow(), 2);
    QCOMPARE(table->currentRow(), 2);
    QVERIFY(accessibleOf(table->cellForRow(2))->state().selected);

    // In the row without swipe actions "Delete" is an unknown name, and it is ignored like the
    // made-up one below.
    actions->doAction(QStringLiteral("Delete"));
    QCOMPARE(rows->performed, swipeable ? QList<int>{2} : QList<int>{});
    if (swipeable) QCOMPARE(rows->sources, QList<QWidget*>{table->cellForRow(2)});
    actions->doAction(QStringLiteral("No such action"));
    QCOMPARE(rows->selected, QList<int>{2});
    QCOMPARE(rows->performed.size(), swipeable ? 1 : 0);
  }

  void actionsFollowTheRowACellShowsNow() {
    stage(3);
    TableViewCell* cell = table->cellForRow(2);
    // Fetched while the cell shows row 2 and used after an insert has made it row 3. The interface
    // must look the row up when it acts, since a number kept from here would delete the wrong row.
    QAccessibleActionInterface* actions = actionsOf(accessibleOf(cell));
    rows->texts.insert(0, QStringLiteral("New"));
    table->insertRows({0}, TableView::RowAnimation::None);
    QCOMPARE(table->rowForCell(cell), 3);
    actions->doAction(QStringLiteral("Delete"));
    QCOMPARE(rows->performed, QList<int>{3});
  }

  void theAccessibleFocusFollowsTheCurrentRow() {
    stage(5);
    QAccessibleInterface* list = accessibleOf(table.get());
    table->clearFocus();
    QCOMPARE(list->focusChild(), nullptr);
    table->setFocus();
    QCOMPARE(list->focusChild(), accessibleOf(table->cellForRow(0)));
    QVERIFY(list->focusChild()->state().focused);

    QTest::keyClick(table.get(), Qt::Key_Down);
    QCOMPARE(list->focusChild(), accessibleOf(table->cellForRow(1)));
    QVERIFY(!accessibleOf(table->cellForRow(0))->state().focused);

    // Deleting the focused row leaves the focus on the row that moves up into its place.
    rows->texts.removeAt(1);
    table->deleteRows({1}, TableView::RowAnimation::None);
    // Row 1 was deleted and the current row stays at 1, where the text "Row 2" now stands.
    QCOMPARE(list->focusChild()->text(QAccessible::Name), QStringLiteral("Row 2"));
    QVERIFY(list->focusChild()->state().focused);
  }

  void strikethroughHasItsOwnColour_data() {
    QTest::addColumn<QColor>("strike");
    QTest::addColumn<bool>("visible");
    QTest::newRow("coloured") << QColor(Qt::red) << true;
    QTest::newRow("clear") << QColor(Qt::transparent) << false;
  }

  void strikethroughHasItsOwnColour() {
    QFETCH(QColor, strike);
    QFETCH(bool, visible);
    TableViewCellLabel label;
    label.setTextColor(Qt::blue);
    // The text is blue and the line has a colour of its own, so counting pixels of each colour
    // tells which of them was drawn.
    label.setAttributedText(QStringLiteral("HHHHHHHH"), {TableViewCellLabel::StrikethroughStyle::Single, strike});
    label.resize(200, label.heightForWidth(200));
    const QImage image = label.grab().toImage();
    int red = 0;
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // The narrow limits leave out the blended pixels at the edges of letters, which could
        // otherwise count for either colour.
        if (c.alpha() > 200 && c.red() > 200 && c.blue() < 60) ++red;
        if (c.alpha() > 200 && c.blue() > 200 && c.red() < 60) ++blue;
      }
    // The text must show in both cases. Otherwise a label that drew nothing would pass the clear
    // case.
    QVERIFY(blue > 0);
    QCOMPARE(red > 0, visible);

    // A plain text drops the attributes.
    label.setText(QStringLiteral("HHHHHHHH"));
    QCOMPARE(label.attributes(), TableViewCellLabel::Attributes{});
  }

  void alignmentPlacesTheText_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("rightHalf");
    QTest::newRow("left") << int(Qt::AlignLeft) << false;
    QTest::newRow("right") << int(Qt::AlignRight) << true;
  }

  void alignmentPlacesTheText() {
    QFETCH(int, alignment);
    QFETCH(bool, rightHalf);
    TableViewCellLabel label;
    label.setTextColor(Qt::black);
    label.setTextAlignment(Qt::Alignment(alignment));
    label.setText(QStringLiteral("HH"));
    label.resize(300, label.heightForWidth(300));
    const QImage image = label.grab().toImage();
    // Starts one past the last column, so the value stays there when no dark pixel is found and
    // the check after the loop fails. Two letters in a label 300 wide fit well inside one half, so
    // the first dark column tells the side. The image's own width is used, as it may have more
    // pixels than the label.
    int leftmost = image.width();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 100) leftmost = std::min(leftmost, x);
    QVERIFY(leftmost < image.width());
    QCOMPARE(leftmost > image.width() / 2, rightHalf);
  }

  void programmingErrorsStopTheProcess_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no prototype") << "prototype" << QByteArray("no cell prototype with reuse identifier \"no-such-cell\"");
    QTest::newRow("count mismatch") << "count" << QByteArray("the data source has 5 rows where the table expects 4");
  }

  // An error that ends the process would end the test run too, so each case runs in a child. The
  // message is checked as well, so a crash for some other reason does not pass.
  void programmingErrorsStopTheProcess() {
    QFETCH(QString, what);
    QFETCH(QByteArray, message);
    const StoppedChild child = runStoppingChild(what);
    QVERIFY2(child.stopped, child.output.constData());
    QVERIFY2(child.output.contains(message), child.output.constData());
  }
};

// A main of its own in place of Qt's macro, because the program also serves as the child. The
// "--fatal" case is taken before the test library reads the arguments, and after the QApplication
// is made, which the child's widgets need.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc == 3 && qstrcmp(argv[1], "--fatal") == 0) return fatalChild(QString::fromLatin1(argv[2]));
  TestTableView test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_tableview.moc"
