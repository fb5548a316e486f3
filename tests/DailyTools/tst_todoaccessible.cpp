// The to-do list through a screen reader and the keyboard: its rows read as
// list items named by their titles, finished ones checked; a row's actions
// and keys mark it done or delete it along the same paths as a tap and a
// swipe, so the award counter and the file see exactly what they would.
#include <QAccessible>
#include <QApplication>
#include <QtTest>

#include "AppHandler.h"
#include "Banners/BannerPresenter.h"
#include "Banners/BannerQueue.h"
#include "Banners/FloatingBanner.h"
#include "Core/Application.h"
#include "Core/Console.h"
#include "Core/NotificationCenter.h"
#include "Core/SettingsStore.h"
#include "DailyTools/ToDo.h"
#include "Screens/Window.h"
#include "Table/TableView.h"
#include "Table/TableViewCell.h"
#include "TestEnvironment.h"
#include "ToDoEntries.h"

namespace {

// Looked for among the row's action names and then used to trigger the deletion, so the advertised
// name and the accepted one must be the same text.
const QString kDelete = QStringLiteral("Delete");

// What a screen reader reads of each row: its name and whether it is checked.
Entries readAloud(QAccessibleInterface* list) {
  // The rows are read afresh on each call, so the result can be compared with the entries expected
  // after a change.
  Entries read;
  for (int i = 0; i < list->childCount(); ++i)
    read.append({list->child(i)->text(QAccessible::Name), bool(list->child(i)->state().checked)});
  return read;
}

}  // namespace

class TestToDoAccessible : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

  // The list goes into the file before the screen is built, so the screen has to get it by
  // loading, as it would at a normal start.
  ToDo* open(const Entries& entries) {
    writeList(entries);
    auto* window = new Window;
    auto* todo = new ToDo;
    window->setRootScreen(todo);
    window->makeKeyAndVisible();
    // Qt gives keyboard focus to widgets of the active window, which the keyboard test needs for
    // its key clicks and focusChild().
    QApplication::setActiveWindow(window);
    TestEnvironment::advance(0);
    return todo;
  }

  // Found by class and object name together, so the screen must keep calling its table
  // "tableView".
  static TableView* table(ToDo* todo) { return todo->findChild<TableView*>("tableView"); }
  // Qt keeps the interface in its own cache and owns it, so callers must not delete it.
  static QAccessibleInterface* list(ToDo* todo) { return QAccessible::queryAccessibleInterface(table(todo)); }
  // The index counts accessible children from 0. The interface belongs to its row, so it is asked
  // for again before each action and not kept across one that may change the rows.
  static QAccessibleActionInterface* rowActions(ToDo* todo, int index) {
    QAccessibleInterface* row = list(todo)->child(index);
    return row ? row->actionInterface() : nullptr;
  }

  // What the app posts when it enters the background; the screen saves its list then.
  static void enterBackground() {
    NotificationCenter::defaultCenter().post(Application::didEnterBackgroundNotification);
  }

 private slots:
  // Qt Test calls init and cleanup around each data row too, so no row sees the files or settings
  // of the one before.
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() {
    // The queue is shared by the whole process, so a banner earned in one test is dropped here
    // before the next starts.
    BannerQueue::defaultQueue().removeAll();
    env.reset();
  }

  void rowsReadAsTheirTitlesFinishedOnesChecked() {
    // The spaces around "Tea" must survive: a name is the title as stored, not trimmed.
    ToDo* todo = open({{"Milk", false}, {"Eggs", true}, {" Tea ", false}});
    QAccessibleInterface* items = list(todo);
    QCOMPARE(items->role(), QAccessible::List);
    QCOMPARE(items->text(QAccessible::Name), QStringLiteral("To-do items"));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(readAloud(items), (Entries{{"Milk", false}, {"Eggs", true}, {" Tea ", false}}));
    for (int i = 0; i < 3; ++i) QCOMPARE(items->child(i)->role(), QAccessible::ListItem);
    // Being finished is told twice, by the checked state and by the description, which stays empty
    // for an unfinished row.
    QCOMPARE(items->child(1)->text(QAccessible::Description), QStringLiteral("Finished"));
    QCOMPARE(items->child(0)->text(QAccessible::Description), QString());
    // The order counts: pressing comes first, deleting second.
    QCOMPARE(rowActions(todo, 0)->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(), kDelete}));
  }

  void pressingARowFlipsItLikeATap_data() {
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("startsDone");
    QTest::newRow("once marks it finished") << 1 << false;
    QTest::newRow("once marks a finished one unfinished") << 1 << true;
    QTest::newRow("twice restores it") << 2 << false;
  }

  void pressingARowFlipsItLikeATap() {
    QFETCH(int, presses);
    QFETCH(bool, startsDone);
    // "Run" is never pressed, so a flip that lands on the wrong row shows up.
    const Entries before{{"Run", false}, {"Swim", startsDone}};
    ToDo* todo = open(before);
    for (int i = 0; i < presses; ++i) rowActions(todo, 1)->doAction(QAccessibleActionInterface::pressAction());
    // An odd number of presses inverts the start: one press on a finished item gives false, two on
    // an unfinished one give false again.
    const bool done = presses % 2 == 1 ? !startsDone : startsDone;
    const Entries after{{"Run", false}, {"Swim", done}};
    // The screen's items and what is read aloud are compared separately, since one could change
    // without the other.
    QCOMPARE(entriesOf(todo->todoItems()), after);
    QCOMPARE(readAloud(list(todo)), after);
    QCOMPARE(table(todo)->selectedRow(), -1);  // deselected as after a tap
    QCOMPARE(fileEntries(), before);           // memory only, until the background
    enterBackground();
    QCOMPARE(fileEntries(), after);
  }

  void theDeleteActionRunsTheSwipesDeletion_data() {
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("countBefore");
    QTest::addColumn<int>("countAfter");
    QTest::addColumn<bool>("banner");
    QTest::newRow("an unfinished item does not count") << false << 4 << 4 << false;
    QTest::newRow("a finished item counts") << true << 0 << 1 << false;
    // Four deletions counted before plus this one make five, the count at which the award is
    // expected.
    QTest::newRow("the fifth finished item earns the award") << true << 4 << 5 << true;
  }

  void theDeleteActionRunsTheSwipesDeletion() {
    QFETCH(bool, done);
    QFETCH(int, countBefore);
    QFETCH(int, countAfter);
    QFETCH(bool, banner);
    AppHandler::shared().CountDeletedToDo = countBefore;
    // The item to delete stands between two others, so removing a neighbour by mistake would be
    // noticed.
    ToDo* todo = open({{"Keep", false}, {"Go", done}, {"Also keep", true}});
    rowActions(todo, 1)->doAction(kDelete);

    const Entries left{{"Keep", false}, {"Also keep", true}};
    QCOMPARE(entriesOf(todo->todoItems()), left);
    QCOMPARE(readAloud(list(todo)), left);
    // Exactly one line, so the deletion ran once.
    QCOMPARE(Console::captured().count("Removed"), 1);
    QCOMPARE(AppHandler::shared().CountDeletedToDo, countAfter);
    // Checked only when the count changed, because deleting an unfinished item gives no reason to
    // store it.
    if (countAfter != countBefore) QCOMPARE(SettingsStore::standard().integer("CountDeletedToDo"), qint64(countAfter));
    QCOMPARE(AppHandler::shared().award(22), qint64(banner ? 1 : 0));
    // The banner is looked for once its entering time has passed.
    TestEnvironment::advance(BannerPresenter::kEnterMs);
    QCOMPARE(todo->findChild<FloatingBanner*>() != nullptr, banner);
    QCOMPARE(Console::captured().count("Banner Appeared"), banner ? 1 : 0);

    enterBackground();
    QCOMPARE(fileEntries(), left);
  }

  void theKeyboardMarksAndDeletesTheCurrentRow() {
    ToDo* todo = open({{"One", false}, {"Two", true}, {"Three", false}});
    TableView* rows = table(todo);
    rows->setFocus();
    // Focus alone makes the first row current, before any key is pressed.
    QCOMPARE(list(todo)->focusChild()->text(QAccessible::Name), QStringLiteral("One"));
    QTest::keyClick(rows, Qt::Key_Down);
    QTest::keyClick(rows, Qt::Key_Down);
    QCOMPARE(list(todo)->focusChild()->text(QAccessible::Name), QStringLiteral("Three"));
    // Space and Return must both flip the current row: Space finishes "Three", then Return on
    // "Two" makes it unfinished.
    QTest::keyClick(rows, Qt::Key_Space);
    QTest::keyClick(rows, Qt::Key_Up);
    QTest::keyClick(rows, Qt::Key_Return);
    QCOMPARE(readAloud(list(todo)), (Entries{{"One", false}, {"Two", false}, {"Three", true}}));

    QTest::keyClick(rows, Qt::Key_Down);
    QTest::keyClick(rows, Qt::Key_Delete);  // the finished "Three"
    const Entries left{{"One", false}, {"Two", false}};
    QCOMPARE(entriesOf(todo->todoItems()), left);
    QCOMPARE(readAloud(list(todo)), left);
    QCOMPARE(AppHandler::shared().CountDeletedToDo, 1);
    QCOMPARE(Console::captured().count("Removed"), 1);
    // With the last row gone, the current row moves to the new last one instead of getting lost.
    QCOMPARE(list(todo)->focusChild()->text(QAccessible::Name), QStringLiteral("Two"));

    enterBackground();
    QCOMPARE(fileEntries(), left);
  }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below it.
QTEST_MAIN(TestToDoAccessible)
#include "tst_todoaccessible.moc"
