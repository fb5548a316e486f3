// The to-do list screen: adding with its trimming rule, marking items done
// and their two looks, deleting with the award-22 rule and its banner, the
// three ways to delete a row, the load and its error alert, and when the
// list reaches its file.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QtTest>

#include "AppDelegate.h"
#include "AppHandler.h"
#include "Banners/BannerPresenter.h"
#include "Banners/BannerQueue.h"
#include "Banners/FloatingBanner.h"
#include "Controls/TextField.h"
#include "Core/Application.h"
#include "Core/Bundle.h"
#include "Core/Console.h"
#include "Core/NotificationCenter.h"
#include "Core/SettingsStore.h"
#include "DailyTools/ToDo.h"
#include "Screens/AlertController.h"
#include "Screens/TabBarScreen.h"
#include "Screens/Window.h"
#include "Table/TableView.h"
#include "Table/TableViewCell.h"
#include "Table/TableViewCellLabel.h"
#include "TestEnvironment.h"
#include "ToDoEntries.h"

namespace {

// The tests move the clock by this much to let a presented or dismissed screen finish its
// dissolve, for example before clicking the alert's button and again before checking that the
// alert is gone.
constexpr int kDissolveMs = 300;

// Without a URL the path becomes an empty string, so QFile::exists() says no and open() fails,
// instead of an empty optional being dereferenced.
QString filePath() { return ToDo::toDoItemsFileURL().value_or(QString()); }

// Counts captured lines that equal the text as a whole; a longer line that merely contains it does
// not count.
int linesSaying(const QString& text) { return int(Console::captured().count(text)); }

// Sends the click to the native window rather than to the widget, so Qt's own hit testing picks
// the receiver. A widget lying under something else would not get it, which a direct
// QTest::mouseClick on the widget would hide. The window must already be shown, or there is no
// window handle.
void clickOn(QWidget* widget) {
  QWidget* top = widget->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
}

}  // namespace

class TestToDoScreen : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // Filled only by tests that launch the whole app through launchToToDoTab(); tests that use
  // open() leave it null.
  std::unique_ptr<AppDelegate> delegate;

  // A to-do screen alone in a new key window, loaded and on screen.
  ToDo* open() {
    auto* window = new Window;
    auto* todo = new ToDo;
    window->setRootScreen(todo);
    window->makeKeyAndVisible();
    // Qt gives keyboard focus only inside the active window, and the Delete key test relies on
    // setFocus() working.
    QApplication::setActiveWindow(window);
    TestEnvironment::advance(0);
    return todo;
  }

  // The app launched with a plan, its to-do tab open.
  ToDo* launchToToDoTab() {
    // The plan flag has to be stored before the shared handler is discarded: the next
    // AppHandler::shared() is then a new object that starts from the store with the flag in it.
    // Launching comes last, once the delegate is in place.
    SettingsStore::standard().setString("MealPlanCreated", "Yes");
    SettingsStore::standard().synchronize();
    AppHandler::discardShared();
    delegate = std::make_unique<AppDelegate>();
    Application::shared().setDelegate(delegate.get());
    Application::shared().launch();
    auto* home = qobject_cast<TabBarScreen*>(delegate->window()->rootScreen());
    home->setSelectedIndex(3);
    TestEnvironment::advance(0);
    auto* todo = qobject_cast<ToDo*>(home->selectedScreen());
    // Stops the whole run rather than using QVERIFY, whose bare return does not compile in a
    // function that returns a value.
    if (!todo) qFatal("the home tab bar's tab 3 is no to-do screen");
    return todo;
  }

  // Both lookups go by object name through all descendants and give null when the name is not
  // found, so renaming a widget in the screen breaks the tests here.
  static TableView* table(ToDo* todo) { return todo->findChild<TableView*>("tableView"); }
  static TextField* field(ToDo* todo) { return todo->findChild<TextField*>("addItemField"); }

  // Sets the text in one go and then presses Return in the field. Typed as single keys, a tab
  // could move the focus instead of reaching the text, and the adding rows need their tabs and
  // line breaks intact.
  static void type(ToDo* todo, const QString& text) {
    field(todo)->setText(text);
    QTest::keyClick(field(todo), Qt::Key_Return);
  }

  // rectForRow() is used as a position in the viewport, which is the widget that gets an item
  // view's mouse events. The row has to be in view for the click to land on it.
  static void tap(ToDo* todo, int row) {
    QTest::mouseClick(table(todo)->viewport(), Qt::LeftButton, {}, table(todo)->rectForRow(row).center());
  }

  // Runs the row's swipe action as the table would; returns what the completion got.
  static std::optional<bool> runDeleteHandler(ToDo* todo, int row) {
    const QList<SwipeAction> actions = todo->trailingSwipeActions(table(todo), row);
    // Stays empty if the handler never calls its completion. Comparing the result with
    // optional(true) therefore checks both that the call came and that it said true.
    std::optional<bool> completed;
    actions.first().handler()(actions.first(), table(todo), [&completed](bool done) { completed = done; });
    return completed;
  }

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  // The banner queue is shared by all tests, so a banner still waiting would turn up in the next
  // one. It is emptied first, then the delegate goes while the environment it ran in still exists,
  // and the environment goes last.
  void cleanup() {
    BannerQueue::defaultQueue().removeAll();
    delegate.reset();
    env.reset();
  }

  void theScreenIsTheHomeTabBarsToDoTab() {
    ToDo* todo = launchToToDoTab();
    QVERIFY(todo->isViewLoaded());
    QCOMPARE(field(todo)->placeholderText(), QStringLiteral("Add a to-do"));
    // Each control needs a name for screen readers; the object name in the message tells which one
    // lacks it.
    for (QWidget* control : QList<QWidget*>{field(todo), todo->findChild<QAbstractButton*>("addButton"), table(todo)})
      QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    QVERIFY(todo->findChild<QWidget*>("addToDoView")->isAncestorOf(field(todo)));
  }

  // Each row gives the text entered and the titles it should add. Trimming only decides whether
  // anything is added: text made up of nothing but spaces is refused, but accepted text is stored
  // exactly as typed, so " Milk " keeps both its spaces.
  void adding_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("spaces and tabs only") << " \t  \t" << QStringList{};
    // No-break space, em space and ideographic space: the rule has to cover Unicode spaces, not
    // just the ASCII one.
    QTest::newRow("other kinds of space only") << QStringLiteral("\u00A0\u2003\u3000") << QStringList{};
    QTest::newRow("nothing") << "" << QStringList{};
    QTest::newRow("spaces around are kept") << " Milk " << QStringList{" Milk "};
    QTest::newRow("tabs around are kept") << "\tTea\t" << QStringList{"\tTea\t"};
    // A line break counts as content, so this text is added with its spaces. QString::trimmed()
    // would strip it to nothing, so it cannot stand in for the rule.
    QTest::newRow("a line break is no space") << " \n " << QStringList{" \n "};
  }

  void adding() {
    QFETCH(QString, text);
    QFETCH(QStringList, titles);
    // The list must be written before open(), because the screen loads it as it comes up. With
    // Bread at index 0, mid(1) below holds just what the typing added.
    writeList({{"Bread", false}});
    ToDo* todo = open();
    type(todo, text);
    QStringList added;
    for (const auto& item : todo->todoItems().mid(1)) added << item->title();
    QCOMPARE(added, titles);
    // The field is emptied in every row, also when the text was refused.
    QCOMPARE(field(todo)->text(), QString());
    // One row for Bread plus the added ones: 1 for the blank texts, 2 for " Milk ".
    QCOMPARE(table(todo)->numberOfRows(), 1 + titles.size());
    // With nothing added there is no row 1 to look at.
    if (titles.isEmpty()) return;
    // At the bottom, not done.
    QVERIFY(!todo->todoItems().last()->done());
    QCOMPARE(table(todo)->cellForRow(1)->textLabel()->text(), titles.first());
  }

  // Starts without a file, so the one entry compared is the button's own work, and it too arrives
  // unfinished.
  void theAddButtonAddsToo() {
    ToDo* todo = open();
    field(todo)->setText("Apples");
    QTest::mouseClick(todo->findChild<QAbstractButton*>("addButton"), Qt::LeftButton);
    QCOMPARE(entriesOf(todo->todoItems()), (Entries{{"Apples", false}}));
  }

  void aTapFlipsTheItemAndItsLook() {
    writeList({{"Run", false}, {"Swim", false}});
    ToDo* todo = open();
    TableView* rows = table(todo);
    const QColor textColor = *Bundle::color("TextColor");

    // Swim is tapped and Run is left alone, so the test also shows that just the tapped row
    // changes and keeps an untouched row for comparison at the end.
    tap(todo, 1);
    QCOMPARE(entriesOf(todo->todoItems()), (Entries{{"Run", false}, {"Swim", true}}));
    QCOMPARE(fileEntries(), (Entries{{"Run", false}, {"Swim", false}}));  // memory only
    QCOMPARE(rows->selectedRow(), -1);  // the selection does not stay
    TableViewCell* cell = rows->cellForRow(1);
    TableViewCellLabel* label = cell->textLabel();
    QCOMPARE(label->text(), QStringLiteral("Swim"));
    QCOMPARE(label->textColor(), QColor(Qt::gray));
    QCOMPARE(label->textAlignment(), Qt::Alignment(Qt::AlignRight));
    QCOMPARE(label->attributes().strikethroughStyle, TableViewCellLabel::StrikethroughStyle::Single);
    QCOMPARE(label->attributes().strikethroughColor, QColor(Qt::darkGray));
    QCOMPARE(cell->tintColor(), QColor(Qt::gray));

    tap(todo, 1);
    QCOMPARE(entriesOf(todo->todoItems()), (Entries{{"Run", false}, {"Swim", false}}));
    // Cell and label are fetched again after the second tap, so the checks hold whether the table
    // kept the old cell or put a new one in its place.
    cell = rows->cellForRow(1);
    label = cell->textLabel();
    QCOMPARE(label->textColor(), textColor);
    QCOMPARE(label->textAlignment(), Qt::Alignment(Qt::AlignLeft));
    // The unfinished look keeps the single strikethrough style and makes its colour fully
    // transparent. What tells the two looks apart is the colour's alpha, not the style.
    QCOMPARE(label->attributes().strikethroughStyle, TableViewCellLabel::StrikethroughStyle::Single);
    QCOMPARE(label->attributes().strikethroughColor.alpha(), 0);
    QCOMPARE(cell->accessoryType(), TableViewCell::AccessoryType::None);
    // An item flipped back must have the same text colour as one that was never touched.
    QCOMPARE(label->textColor(), rows->cellForRow(0)->textLabel()->textColor());

  }

  // Deleting a finished item adds one to the count; an unfinished one leaves it alone. The award
  // and its banner come just when the count becomes exactly five and the award is still 0: 4 to 5
  // gives both, 5 to 6 gives neither.
  void deleting_data() {
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("countBefore");
    QTest::addColumn<int>("awardBefore");
    QTest::addColumn<int>("countAfter");
    QTest::addColumn<bool>("banner");
    QTest::newRow("an unfinished item does not count") << false << 4 << 0 << 4 << false;
    QTest::newRow("the first finished item") << true << 0 << 0 << 1 << false;
    QTest::newRow("the fifth finished item earns the award") << true << 4 << 0 << 5 << true;
    QTest::newRow("the sixth shows nothing") << true << 5 << 1 << 6 << false;
    // Shows that the rule asks for exactly five, not five or more: at 6 the award stays unearned
    // even though it was never given.
    QTest::newRow("past five without the award shows nothing") << true << 5 << 0 << 6 << false;
    QTest::newRow("the fifth with the award already earned") << true << 4 << 1 << 5 << false;
  }

  void deleting() {
    QFETCH(bool, done);
    QFETCH(int, countBefore);
    QFETCH(int, awardBefore);
    QFETCH(int, countAfter);
    QFETCH(bool, banner);
    AppHandler& app = AppHandler::shared();
    // Both values are set in memory and not saved. A key found in the store afterwards was
    // therefore written by the deletion itself.
    app.CountDeletedToDo = countBefore;
    app.award(22) = awardBefore;
    writeList({{"Keep", false}, {"Go", done}});
    ToDo* todo = open();

    // Row 1 is the item named Go; Keep must survive untouched above it.
    QCOMPARE(runDeleteHandler(todo, 1), std::optional<bool>(true));
    QCOMPARE(entriesOf(todo->todoItems()), (Entries{{"Keep", false}}));
    QCOMPARE(table(todo)->numberOfRows(), 1);
    QCOMPARE(linesSaying("Removed"), 1);
    QCOMPARE(app.CountDeletedToDo, countAfter);
    // A changed count must be saved at once. For the unfinished item it goes from 4 to 4 and
    // nothing may be written, so the key has to be missing altogether.
    if (countAfter != countBefore)
      QCOMPARE(SettingsStore::standard().integer("CountDeletedToDo"), qint64(countAfter));
    else
      QVERIFY(!SettingsStore::standard().contains("CountDeletedToDo"));
    // Without a banner the award keeps its old value: in the row with count 5 and award 1 it stays
    // 1. The store still has no Award22 then, since that 1 was only ever in memory.
    const int awardAfter = banner ? 1 : awardBefore;
    QCOMPARE(app.award(22), qint64(awardAfter));
    QCOMPARE(SettingsStore::standard().contains("Award22"), banner);
    if (banner) QCOMPARE(SettingsStore::standard().integer("Award22"), 1);

    // The appearance line is counted after the banner's entry time has passed, for the rows
    // without a banner as well, so a banner that wrongly showed up late would be caught.
    TestEnvironment::advance(BannerPresenter::kEnterMs);
    QCOMPARE(linesSaying("Banner Appeared"), banner ? 1 : 0);
    if (!banner) return;
    auto* shown = todo->findChild<FloatingBanner*>();
    QVERIFY(shown);
    QCOMPARE(shown->title(), Bundle::localized("BannerTitle"));
    QCOMPARE(shown->subtitle(), Bundle::localized("CompletedAwardDescription22"));
    // The cast turns the screen into its BannerDelegate base, so two pointers of the same type are
    // compared. The screen itself must be the delegate, as it reacts to a tap on the banner.
    QVERIFY(shown->delegate() == static_cast<BannerDelegate*>(todo));
  }

  void aTapOnTheAwardBannerOpensHomeAtTab2() {
    // One short of the award, so deleting the finished item below makes it five and brings the
    // banner.
    AppHandler::shared().CountDeletedToDo = 4;
    writeList({{"Done", true}});
    ToDo* todo = open();
    runDeleteHandler(todo, 0);
    TestEnvironment::advance(BannerPresenter::kEnterMs);
    auto* banner = todo->findChild<FloatingBanner*>();
    QVERIFY(banner);
    // Clicked through the window, so the banner has to lie on top to be hit.
    clickOn(banner);
    // The banner leaves while the home screen dissolves in. The longer of the two times covers
    // both.
    TestEnvironment::advance(std::max(BannerPresenter::kLeaveMs, kDissolveMs));
    auto* home = qobject_cast<TabBarScreen*>(todo->presentedScreen());
    QVERIFY(home);
    QCOMPARE(home->selectedIndex(), 2);
    QCOMPARE(todo->window()->screens(), (QList<Screen*>{todo, home}));  // the list stays underneath
    QCOMPARE(linesSaying("Banner Disappeared"), 1);
  }

  void aRowOutsideTheListStillReportsSuccess() {
    writeList({{"Only", true}});
    ToDo* todo = open();
    // Takes the action while row 0 still exists. The next line deletes that row through a fresh
    // action, which leaves this one pointing past the end of an empty list.
    const QList<SwipeAction> stale = todo->trailingSwipeActions(table(todo), 0);
    QCOMPARE(runDeleteHandler(todo, 0), std::optional<bool>(true));
    std::optional<bool> completed;
    // The table is null here too, so the handler must not need it for a row that is gone. It still
    // has to call the completion, with true.
    stale.first().handler()(stale.first(), nullptr, [&completed](bool done) { completed = done; });
    QCOMPARE(completed, std::optional<bool>(true));
    // Removed is printed by both runs, but the count goes up only once, because the second run had
    // no finished item to remove.
    QCOMPARE(linesSaying("Removed"), 2);
    QCOMPARE(AppHandler::shared().CountDeletedToDo, 1);
  }

  void theSwipeActionLooksAsItShould() {
    writeList({{"One", false}});
    ToDo* todo = open();
    // Asks the screen for the action directly, without a drag, so this covers what the action
    // declares and not how the table draws it.
    const QList<SwipeAction> actions = todo->trailingSwipeActions(table(todo), 0);
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions.first().style(), SwipeAction::Style::Destructive);
    QCOMPARE(actions.first().title(), QString());
    QVERIFY(!actions.first().image().isNull());
    QCOMPARE(actions.first().backgroundColor(), *Bundle::color("EraseData"));
  }

  // The four ways a user can delete a row; the test performs one of them and then makes the same
  // checks for each.
  void everyWayToDeleteRunsTheSameHandler_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("full swipe") << "swipe";
    QTest::newRow("revealed button") << "button";
    QTest::newRow("Delete key") << "key";
    QTest::newRow("context menu") << "menu";
  }

  void everyWayToDeleteRunsTheSameHandler() {
    QFETCH(QString, path);
    // The middle row is the one deleted, so the checks can tell a wrong index from a right one and
    // see Third move up to row 1.
    writeList({{"First", true}, {"Second", true}, {"Third", false}});
    ToDo* todo = open();
    TableView* rows = table(todo);
    QWidget* viewport = rows->viewport();
    const QRect row = rows->rectForRow(1);
    if (path == "swipe" || path == "button") {
      // The drag starts three quarters across the row and goes left. A full swipe covers nine
      // tenths of the width: on a row 400 wide from 300 to -60. The button case drags just 10
      // pixels more than the button is wide, enough to reveal it without deleting.
      const QPoint start = row.center() + QPoint(row.width() / 4, 0);
      const int by = path == "swipe" ? row.width() * 9 / 10 : TableView::kSwipeActionWidth + 10;
      QTest::mousePress(viewport, Qt::LeftButton, {}, start);
      // Moves in five equal steps so the table sees a drag and not a jump; the fifth ends exactly
      // where the button is released.
      for (int step = 1; step <= 5; ++step) QTest::mouseMove(viewport, start - QPoint(by * step / 5, 0));
      QTest::mouseRelease(viewport, Qt::LeftButton, {}, start - QPoint(by, 0));
      TestEnvironment::advance(TableView::kSwipeSettleMs);
      if (path == "button") {
        // A short swipe must only reveal the button. All three items are still there until it is
        // clicked.
        QCOMPARE(todo->todoItems().size(), 3);
        QAbstractButton* button = rows->swipeActionButton(0);
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
      }
    } else if (path == "key") {
      // The key acts on the current row, so both focus and row are set before it is pressed.
      rows->setFocus();
      rows->setCurrentRow(1);
      QTest::keyClick(rows, Qt::Key_Delete);
    } else {
      QContextMenuEvent event(QContextMenuEvent::Mouse, row.center(), viewport->mapToGlobal(row.center()));
      QApplication::sendEvent(viewport, &event);
      // The menu is looked up after sendEvent() has returned, so it has to open without blocking.
      // A menu run with exec() would hold the test here until someone closed it.
      auto* menu = rows->findChild<QMenu*>("rowContextMenu");
      QVERIFY(menu);
      QCOMPARE(menu->actions().first()->text(), QStringLiteral("Delete"));
      menu->actions().first()->trigger();
      menu->close();
    }
    QCOMPARE(entriesOf(todo->todoItems()), (Entries{{"First", true}, {"Third", false}}));
    // One printed line and a count of one show that the handler ran once, not once for the gesture
    // and again for the action behind it.
    QCOMPARE(linesSaying("Removed"), 1);
    QCOMPARE(AppHandler::shared().CountDeletedToDo, 1);
    // Waits for the row animation, after which no row may be left swiped open and Third must sit
    // in row 1.
    TestEnvironment::advance(TableView::kRowAnimationMs);
    QCOMPARE(rows->swipedRow(), -1);
    QCOMPARE(rows->cellForRow(1)->textLabel()->text(), QStringLiteral("Third"));
  }

  void firstStartHasNoFileAndNoAlert() {
    ToDo* todo = open();
    QCOMPARE(todo->presentedScreen(), nullptr);
    // The complete output is compared, so the message is matched letter by letter and any further
    // line would fail the test as well.
    QCOMPARE(Console::captured(), QStringList{"No persistence file found, not necesserially an error..."});
    QCOMPARE(table(todo)->numberOfRows(), 0);
  }

  void anUnreadableFileShowsTheAlertAndStartsEmpty() {
    {
      // The inner block closes the file, which puts its bytes on disk before anything tries to
      // load it.
      QFile file(filePath());
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("this is no archive");
    }
    Error error;
    // Loads once by hand to get the error the screen will meet too; its description is needed for
    // the expected line below. The load itself prints nothing, or the captured output would hold
    // more than the screen's one line.
    QVERIFY(!ToDo::loadToDoItems(&error));
    ToDo* todo = open();
    auto* alert = qobject_cast<AlertController*>(todo->presentedScreen());
    QVERIFY(alert);
    QCOMPARE(alert->title(), QStringLiteral("Error"));
    QCOMPARE(alert->message(), QStringLiteral("Could not load the to-do items!"));
    QCOMPARE(alert->preferredStyle(), AlertController::Style::Alert);
    QCOMPARE(alert->actions().size(), 1);
    QCOMPARE(alert->actions().first().title(), QStringLiteral("OK"));
    QCOMPARE(alert->actions().first().style(), AlertController::Action::Style::Default);
    QCOMPARE(Console::captured(), QStringList{"Error loading from persistence: " + error.description()});
    QCOMPARE(table(todo)->numberOfRows(), 0);
    QVERIFY(alert->isVisible());

    // The alert finishes coming in before its button is clicked. After the click the same time
    // again is needed, as the alert counts as presented until it has dissolved.
    TestEnvironment::advance(kDissolveMs);
    QTest::mouseClick(alert->button(0), Qt::LeftButton);
    TestEnvironment::advance(kDissolveMs);
    QCOMPARE(todo->presentedScreen(), nullptr);
    QCOMPARE(todo->window()->screens(), QList<Screen*>{todo});
  }

  void anUnreadableFileIsNotWipedByTheEmptyList() {
    {
      QFile file(filePath());
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("this is no archive");
    }
    ToDo* todo = open();
    // The notification is posted directly because no app is launched here; the screen saves on
    // hearing it.
    NotificationCenter::defaultCenter().post(Application::didEnterBackgroundNotification);
    QFile unchanged(filePath());
    QVERIFY(unchanged.open(QIODevice::ReadOnly));
    // The failed load left the screen with an empty list. Saving that would destroy the bytes the
    // user might still recover, so they must come back unchanged.
    QCOMPARE(unchanged.readAll(), QByteArray("this is no archive"));
    unchanged.close();

    // Once the user makes a list of their own, it is what gets kept.
    type(todo, "Fresh start");
    NotificationCenter::defaultCenter().post(Application::didEnterBackgroundNotification);
    // Adding an item makes the list worth keeping, and the next save replaces the unreadable
    // content.
    QCOMPARE(fileEntries(), (Entries{{"Fresh start", false}}));
  }

  void theListReachesTheFileOnlyInTheBackground_data() {
    QTest::addColumn<bool>("byClosing");
    QTest::newRow("the app enters the background") << false;
    QTest::newRow("the window closes") << true;
  }

  void theListReachesTheFileOnlyInTheBackground() {
    QFETCH(bool, byClosing);
    // Launches the real app, since closing its window and sending it to the background both go
    // through it.
    ToDo* todo = launchToToDoTab();
    type(todo, " Milk ");
    type(todo, "Eggs");
    type(todo, "Tea");
    // Before the taps the list is Milk, Eggs, Tea. Milk becomes done, Tea is flipped twice and
    // ends unfinished, then Eggs in row 1 is deleted. That leaves Milk done and Tea not done.
    tap(todo, 0);
    tap(todo, 2);
    tap(todo, 2);
    runDeleteHandler(todo, 1);
    // Three additions, three taps and a deletion have not created the file.
    QVERIFY(!QFile::exists(filePath()));

    if (byClosing)
      delegate->window()->close();
    else
      Application::shared().enterBackground();
    const Entries expected{{" Milk ", true}, {"Tea", false}};
    QCOMPARE(fileEntries(), expected);

    // Starts the capture afresh, so the empty output expected at the end covers only the second
    // screen's load.
    Console::takeCaptured();
    Console::startCapture();
    ToDo* again = open();
    QCOMPARE(entriesOf(again->todoItems()), expected);
    QCOMPARE(table(again)->cellForRow(0)->textLabel()->textAlignment(), Qt::Alignment(Qt::AlignRight));
    QCOMPARE(table(again)->cellForRow(1)->textLabel()->text(), QStringLiteral("Tea"));
    QCOMPARE(Console::captured(), QStringList{});
  }

  void aNewerScreenTakesTheListOver() {
    ToDo* older = open();
    type(older, "Milk");
    // The pointer clears itself if the window goes by some other route, and deleting null does
    // nothing.
    QPointer<Window> olderWindow = older->window();

    // A quick action or a banner tap builds another to-do screen.
    ToDo* newer = open();
    // No background notification came after Milk was typed, yet the newer screen has it. Opening a
    // second screen must carry over the first one's unsaved list.
    QCOMPARE(entriesOf(newer->todoItems()), (Entries{{"Milk", false}}));
    type(newer, "Eggs");
    delete olderWindow.data();  // the older one goes without a word to the file
    // Eggs exists only in the newer screen's memory at this point.
    QCOMPARE(fileEntries(), (Entries{{"Milk", false}}));

    NotificationCenter::defaultCenter().post(Application::didEnterBackgroundNotification);
    QCOMPARE(fileEntries(), (Entries{{"Milk", false}, {"Eggs", false}}));
    type(newer, "Bread");
    // No notification follows Bread, so destroying the newest screen must save its list by itself.
    delete newer->window();  // the newest list would go with it
    QCOMPARE(fileEntries(), (Entries{{"Milk", false}, {"Eggs", false}, {"Bread", false}}));
  }
};

// Makes a main() with a QApplication, which widgets need. The .moc is included after it because a
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestToDoScreen)
#include "tst_todoscreen.moc"
