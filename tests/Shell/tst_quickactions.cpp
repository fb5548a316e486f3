// Quick actions: the tab of each action on either layout, the two refusals
// and the window they leave alone, the option on the command line, an
// action at launch once the launch is over, an action a later start hands
// to the running app (in this process, and between two real processes),
// and the desktop entry that declares the four actions.
#include <QFile>
#include <QtTest>
#include <map>

#include "AppDelegate.h"
#include "AppHandler.h"
#include "ChildApp.h"
#include "Core/Application.h"
#include "Core/Console.h"
#include "Core/Device.h"
#include "Core/SettingsStore.h"
#include "QuickActions.h"
#include "Screens/TabBarScreen.h"
#include "Screens/Window.h"
#include "TestEnvironment.h"

namespace {

// Works at three levels: the plain functions of QuickActions, an AppDelegate launched inside this
// process, and the real program run as a child. In-process tests call launch(), send an action and
// then read the delegate's window and shellLines(). An action needs the stored plan to be exactly
// "Yes" and a known type, and the plan is checked first; a refusal prints one line and keeps the
// window. Tests that start children call isolate() before anything else.
const QString kNoPlan = QStringLiteral("No Haptic Touch. Create Meal Plan first");
const QString kNothing = QStringLiteral("Nothing Pressed");
// The launch prints this line, so a quick action's own line has to come after it.
const QString kActive = QStringLiteral("Background task Ended");

// Written out at once, so that an AppHandler loaded later, or a child process, reads it from the
// store.
void storePlan(const std::optional<QString>& text) {
  SettingsStore::standard().setString("MealPlanCreated", text);
  SettingsStore::standard().synchronize();
}

// The lines of the launch and of the refusals, in order; the screens of a
// new home tab bar may print lines of their own.
QStringList shellLines() {
  QStringList lines = Console::captured();
  // Whole lines are compared, so a line that merely contains one of the three texts is dropped
  // too.
  lines.removeIf([](const QString& line) { return line != kNoPlan && line != kNothing && line != kActive; });
  return lines;
}

// Null both for no window and for a window whose root is another screen, such as plan creation.
TabBarScreen* homeOf(Window* window) { return window ? qobject_cast<TabBarScreen*>(window->rootScreen()) : nullptr; }

// The groups of a desktop entry, each a map of its keys. Comments and blank
// lines are skipped; a key outside any group or a line without "=" fails.
using Groups = std::map<QString, std::map<QString, QString>>;
std::optional<Groups> parseDesktopEntry(const QByteArray& bytes) {
  Groups groups;
  QString group;
  for (const QByteArray& raw : bytes.split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      group = line.mid(1, line.size() - 2);
      // A group that appears twice makes the whole entry fail instead of being merged.
      if (groups.count(group)) return std::nullopt;
      // Indexing creates the group even if no key follows, so an empty group is still counted.
      groups[group];
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (group.isEmpty() || equals <= 0) return std::nullopt;
    groups[group][line.left(equals).trimmed()] = line.mid(equals + 1).trimmed();
  }
  return groups;
}

QStringList printedLines(const ChildApp& child) {
  const QByteArray transcript = child.transcript();
  // The transcript holds the standard output first and the error output after this marker; only
  // the part before it is used.
  const qsizetype end = transcript.indexOf("\nstderr:\n");
  return QString::fromUtf8(transcript.left(end)).split(QLatin1Char('\n'));
}

// Until the child has printed line count times, or its time is up.
bool waitForCount(ChildApp& child, const QString& line, int count) {
  const QDeadlineTimer deadline(ChildApp::kWaitMs);
  while (printedLines(child).count(line) < count) {
    // Gives up early when the child has ended, since the missing lines can no longer come.
    if (!child.isRunning() || deadline.hasExpired()) return false;
    child.waitForLine(QStringLiteral("\n"), 100);  // reads what came meanwhile
  }
  // More lines than asked for fail as well, so an action answered twice is noticed.
  return printedLines(child).count(line) == count;
}

}  // namespace

class TestQuickActions : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // Holds the runtime folder of the child processes, so it has to last as long as they do. It is
  // null in tests that never call isolate().
  std::unique_ptr<QTemporaryDir> folders;
  // The application gets only a plain pointer to the delegate; ownership stays here, so the
  // delegate must live as long as the application may call it.
  std::unique_ptr<AppDelegate> delegate;

  void launch(const QStringList& arguments = {}) {
    delegate = std::make_unique<AppDelegate>();
    // The arguments have to be in place before launch() runs, because a quick action among them is
    // taken up as part of the launch.
    delegate->launchArguments = arguments;
    Application::shared().setDelegate(delegate.get());
    Application::shared().launch();
  }

  // Throws away what the launch printed, so that the next comparison sees only the lines of the
  // action.
  static void restartCapture() {
    Console::takeCaptured();
    Console::startCapture();
  }

  // Children of this test meet neither the user's app nor the user's bus.
  void isolate() {
    folders = std::make_unique<QTemporaryDir>();
    ChildApp::isolateRuntime(folders->path());
    // Points at a socket that does not exist in the temporary folder, so a connection fails
    // instead of reaching a real bus. Children inherit the variable, so it has to be set before
    // they start.
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + folders->path() + "/no-bus").toUtf8());
  }

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() {
    // The delegate and its window go first, while the environment they were launched in still
    // exists.
    delegate.reset();
    env.reset();
    folders.reset();
  }

  void eachActionOpensItsTab_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("tablet");
    QTest::addColumn<int>("tab");
    QTest::newRow("phone, meal plan") << "MealPlanAction" << false << 0;
    QTest::newRow("phone, reminders") << "NotificationsAction" << false << 1;
    QTest::newRow("phone, to-do") << "ToDoAction" << false << 3;
    QTest::newRow("phone, timer") << "TimerAction" << false << 4;
    // On the tablet the meal plan and the reminders share tab 1, while the phone has a tab for
    // each. To-do and timer have the same index on both.
    QTest::newRow("tablet, meal plan") << "MealPlanAction" << true << 1;
    QTest::newRow("tablet, reminders") << "NotificationsAction" << true << 1;
    QTest::newRow("tablet, to-do") << "ToDoAction" << true << 3;
    QTest::newRow("tablet, timer") << "TimerAction" << true << 4;
  }

  void eachActionOpensItsTab() {
    QFETCH(QString, type);
    QFETCH(bool, tablet);
    QFETCH(int, tab);
    // Set before the launch, because the tabs of the home screen depend on the layout.
    Device::setIdiom(tablet ? Device::Idiom::Tablet : Device::Idiom::Phone);
    QCOMPARE(QuickActions::tab(type, Device::idiom()), std::optional<int>(tab));
    storePlan("Yes");
    launch();
    restartCapture();

    // Twice in a row: each builds a new window around a new home tab bar,
    // even for the same tab, and the one before is given up.
    QPointer<Window> before = delegate->window();
    for (int round = 0; round < 2; ++round) {
      // Starts out empty, so a completion that was never called can be told from one called with
      // false.
      std::optional<bool> completed;
      delegate->performActionForShortcutItem({type}, [&](bool handled) { completed = handled; });
      QCOMPARE(completed, std::optional<bool>(true));
      Window* window = delegate->window();
      QVERIFY(window && window != before);
      QCOMPARE(Window::keyWindow(), window);
      QVERIFY(window->isVisible());
      TabBarScreen* home = homeOf(window);
      QVERIFY(home);
      QCOMPARE(home->selectedIndex(), tab);
      QCOMPARE(home->count(), 5);
      QCOMPARE(home->modalTransitionStyle(), Screen::TransitionStyle::CrossDissolve);
      QCOMPARE(home->modalPresentationStyle(), Screen::PresentationStyle::OverFullScreen);
      // A window given up with deleteLater() goes only when its deferred delete event is handled.
      // Sending those events here does that without running the event loop, and the QPointer then
      // shows whether the old window is gone.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY(!before);
      before = window;
    }
    // A successful action prints none of the three lines.
    QCOMPARE(shellLines(), QStringList());
  }

  void refusedActionsLeaveTheWindowAlone_data() {
    QTest::addColumn<bool>("hasPlan");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("line");
    // Here no plan text exists at all, while the next row stores an empty one; both count as no
    // plan.
    QTest::newRow("no plan") << false << ""
                             << "ToDoAction" << kNoPlan;
    QTest::newRow("empty text") << true << ""
                                << "ToDoAction" << kNoPlan;
    // The text has to match exactly: neither another case nor a trailing space is accepted.
    QTest::newRow("lower-case yes") << true << "yes"
                                    << "MealPlanAction" << kNoPlan;
    QTest::newRow("Yes and a space") << true << "Yes "
                                     << "TimerAction" << kNoPlan;
    QTest::newRow("No") << true << "No"
                        << "NotificationsAction" << kNoPlan;
    // Both refusals would apply, and the plan's line is the one printed, so the plan is looked at
    // before the type.
    QTest::newRow("no plan, unknown type too") << false << ""
                                               << "Bogus" << kNoPlan;
    QTest::newRow("unknown type") << true << "Yes"
                                  << "Bogus" << kNothing;
    QTest::newRow("empty type") << true << "Yes"
                                << "" << kNothing;
    // Types are matched exactly too, with no change of case and no trimming.
    QTest::newRow("other case") << true << "Yes"
                                << "todoaction" << kNothing;
    QTest::newRow("type and a space") << true << "Yes"
                                      << "ToDoAction " << kNothing;
  }

  void refusedActionsLeaveTheWindowAlone() {
    QFETCH(bool, hasPlan);
    QFETCH(QString, stored);
    QFETCH(QString, type);
    QFETCH(QString, line);
    for (const bool tablet : {false, true}) {
      // init() runs once for a row, but the row covers both layouts, so each pass tears down and
      // rebuilds the environment in the same order as cleanup().
      delegate.reset();
      env.reset();
      env = std::make_unique<TestEnvironment>();
      Device::setIdiom(tablet ? Device::Idiom::Tablet : Device::Idiom::Phone);
      // A home tab bar on screen sets the plan to "Yes" as it loads, so the
      // state is set after a launch that shows plan creation.
      launch();
      // Set on the AppHandler and not through storePlan(), since the running app has already
      // loaded its values.
      AppHandler::shared().MealPlanCreated = hasPlan ? std::optional<QString>(stored) : std::nullopt;
      restartCapture();
      Window* window = delegate->window();
      Screen* root = window->rootScreen();
      std::optional<bool> completed;
      delegate->performActionForShortcutItem({type}, [&](bool handled) { completed = handled; });
      QCOMPARE(completed, std::optional<bool>(false));
      QCOMPARE(shellLines(), QStringList{line});
      QCOMPARE(delegate->window(), window);
      // The window could be kept and still get other contents, so its root screen is compared as
      // well.
      QCOMPARE(window->rootScreen(), root);
    }
  }

  void theOptionOnTheCommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("type");  // empty: no quick action
    QTest::newRow("separate") << QStringList{"--shortcut", "ToDoAction"} << "ToDoAction";
    QTest::newRow("joined") << QStringList{"--shortcut=TimerAction"} << "TimerAction";
    QTest::newRow("among other options") << QStringList{"--tablet", "--shortcut", "MealPlanAction", "--x"}
                                         << "MealPlanAction";
    // The last one wins even when the joined and the separate form are mixed.
    QTest::newRow("the last one counts") << QStringList{"--shortcut=ToDoAction", "--shortcut", "TimerAction"}
                                         << "TimerAction";
    // The parser does not look at the table of types; an unknown type is refused later, when the
    // action is performed.
    QTest::newRow("a type outside the table") << QStringList{"--shortcut", "Bogus"} << "Bogus";
    QTest::newRow("none") << QStringList{"--tablet"} << "";
    QTest::newRow("nothing at all") << QStringList{} << "";
    // An option without a type, or with an empty one, counts as no quick action, so it prints no
    // refusal at launch.
    QTest::newRow("no type after it") << QStringList{"--shortcut"} << "";
    QTest::newRow("an empty type") << QStringList{"--shortcut", ""} << "";
    QTest::newRow("an empty joined type") << QStringList{"--shortcut="} << "";
    // The name has to match in full: "--shortcuts" is another option, and the word after it is not
    // taken as a type.
    QTest::newRow("an option that only begins alike") << QStringList{"--shortcuts", "ToDoAction"} << "";
  }

  void theOptionOnTheCommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, type);
    const std::optional<QuickActions::ShortcutItem> item = QuickActions::fromArguments(arguments);
    QCOMPARE(item.has_value(), !type.isEmpty());
    if (item) QCOMPARE(item->type, type);
  }

  void anActionAtLaunchComesOnceTheLaunchIsOver_data() {
    QTest::addColumn<bool>("hasPlan");
    QTest::addColumn<bool>("tablet");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("tab");  // -1: the launch's own first screen stays
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("to-do") << true << false << QStringList{"--shortcut", "ToDoAction"} << 3 << QStringList{kActive};
    QTest::newRow("tablet, meal plan") << true << true << QStringList{"--shortcut=MealPlanAction"} << 1
                                       << QStringList{kActive};
    // The launch's line comes first and the refusal second, which shows that the action waited for
    // the launch to end.
    QTest::newRow("outside the table") << true << false << QStringList{"--shortcut", "Bogus"} << -1
                                       << QStringList{kActive, kNothing};
    QTest::newRow("no plan") << false << false << QStringList{"--shortcut", "TimerAction"} << -1
                             << QStringList{kActive, kNoPlan};
    // Options the app does not know are passed over without a refusal.
    QTest::newRow("unknown options only")
        << true << false << QStringList{"--frobnicate", "x"} << -1 << QStringList{kActive};
  }

  void anActionAtLaunchComesOnceTheLaunchIsOver() {
    QFETCH(bool, hasPlan);
    QFETCH(bool, tablet);
    QFETCH(QStringList, arguments);
    QFETCH(int, tab);
    QFETCH(QStringList, lines);
    Device::setIdiom(tablet ? Device::Idiom::Tablet : Device::Idiom::Phone);
    if (hasPlan) storePlan("Yes");
    launch(arguments);
    // The launch itself went as without the option.
    QCOMPARE(shellLines(), QStringList{kActive});
    Window* launched = delegate->window();
    // Tab 2 is the launch's own choice. No quick action in the table leads there, so a changed tab
    // can only come from the action.
    if (hasPlan) QCOMPARE(homeOf(launched)->selectedIndex(), 2);

    // Lets the work queued behind the launch run without moving time forward; this is where the
    // action is performed.
    TestEnvironment::advance(0);
    QCOMPARE(shellLines(), lines);
    if (tab < 0) {
      QCOMPARE(delegate->window(), launched);
      if (!hasPlan) QVERIFY(!homeOf(launched));
      return;
    }
    // A successful action replaces the window that the launch had just made.
    QVERIFY(delegate->window() != launched);
    QVERIFY(homeOf(delegate->window()));
    QCOMPARE(homeOf(delegate->window())->selectedIndex(), tab);
  }

  // The running app is this process; the later start is the real program.
  void aLaterStartHandsItsActionToTheRunningApp_data() {
    QTest::addColumn<bool>("tablet");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("tab");  // -1: the window stays
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("timer") << false << QStringList{"--shortcut", "TimerAction", "--no-such-option"} << 4
                           << QStringList{};
    QTest::newRow("tablet, reminders") << true << QStringList{"--shortcut=NotificationsAction"} << 1 << QStringList{};
    QTest::newRow("outside the table") << false << QStringList{"--shortcut", "Bogus"} << -1 << QStringList{kNothing};
    // A later start without an action still reaches the running app, but it changes nothing there
    // and prints none of the lines.
    QTest::newRow("no quick action") << false << QStringList{"--no-such-option"} << -1 << QStringList{};
  }

  void aLaterStartHandsItsActionToTheRunningApp() {
    QFETCH(bool, tablet);
    QFETCH(QStringList, arguments);
    QFETCH(int, tab);
    QFETCH(QStringList, lines);
    // Comes before the claim below, so that this process and the child meet in the temporary
    // folder.
    isolate();
    Device::setIdiom(tablet ? Device::Idiom::Tablet : Device::Idiom::Phone);
    storePlan("Yes");
    launch();
    // An empty result means that this process is now the one instance; without the claim, the
    // child would start as an app of its own.
    QCOMPARE(Application::shared().claimSingleInstance({"vexor"}), std::nullopt);
    Window* before = delegate->window();
    restartCapture();

    // Made before the child starts, so that the signal cannot be missed.
    QSignalSpy launchedAgain(&Application::shared(), &Application::launchedAgain);
    ChildApp later(VEXOR_BINARY, arguments);
    // This process answers it, so its event loop runs meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(!later.isRunning(), ChildApp::kWaitMs);
    QVERIFY2(later.waitForExit(), later.transcript().constData());
    // The later start only hands over its action, so it has to end by itself and with success.
    QVERIFY2(later.exitedWith(0), later.transcript().constData());
    // The child's exit and the signal may come in either order, so the signal gets its own wait.
    QTRY_COMPARE_WITH_TIMEOUT(launchedAgain.count(), 1, ChildApp::kWaitMs);
    QCOMPARE(shellLines(), lines);
    if (tab < 0) {
      QCOMPARE(delegate->window(), before);
      return;
    }
    QVERIFY(delegate->window() != before);
    QVERIFY(homeOf(delegate->window()));
    QCOMPARE(homeOf(delegate->window())->selectedIndex(), tab);
    QCOMPARE(Window::keyWindow(), delegate->window());
  }

  // Both are the real program, started as the desktop's launcher starts it.
  void theProgramAnswersActionsAtLaunchAndFromLaterStarts() {
    isolate();
    storePlan("Yes");
    // An unknown type is used because its refusal prints a line, which can be seen from outside
    // the process.
    ChildApp first(VEXOR_BINARY, {"--shortcut", "Bogus", "--no-such-option"});
    QVERIFY2(waitForCount(first, kNothing, 1), first.transcript().constData());
    // The refusal follows the launch's line with nothing printed in between.
    QCOMPARE(printedLines(first).indexOf(kActive), printedLines(first).indexOf(kNothing) - 1);

    ChildApp later(VEXOR_BINARY, {"--shortcut", "AlsoBogus"});
    QVERIFY2(later.waitForExit(), later.transcript().constData());
    QVERIFY2(later.exitedWith(0), later.transcript().constData());
    // The first process now has two such lines: one from its own launch and one for the action it
    // was handed.
    QVERIFY2(waitForCount(first, kNothing, 2), first.transcript().constData());
    QVERIFY(first.isRunning());
  }

  void theDesktopEntryDeclaresTheFourActions() {
    // The entry is read from the source tree, three folders above the test data, so the declared
    // file itself is checked.
    QFile file(QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../../../Resources/vexor.desktop")));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const std::optional<Groups> groups = parseDesktopEntry(file.readAll());
    QVERIFY(groups);
    QVERIFY(groups->count("Desktop Entry"));
    const auto& entry = groups->at("Desktop Entry");
    QCOMPARE(entry.at("Type"), QStringLiteral("Application"));
    QCOMPARE(entry.at("Name"), QStringLiteral("Vexor"));
    QCOMPARE(entry.at("Exec"), QStringLiteral("vexor"));
    QCOMPARE(entry.at("Icon"), QStringLiteral("vexor"));
    QVERIFY(entry.at("Categories").endsWith(QLatin1Char(';')));
    QStringList actions = entry.at("Actions").split(QLatin1Char(';'));
    // Lists in a desktop entry end with a semicolon, so "A;B;" splits into "A", "B" and an empty
    // last part, which is taken off here.
    QCOMPARE(actions.takeLast(), QString());
    // The order counts too, not just the set of names.
    QCOMPARE(actions, QuickActions::types());
    for (const QString& action : actions) {
      const QString name = QStringLiteral("Desktop Action ") + action;
      QVERIFY2(groups->count(name), qPrintable(name));
      const auto& group = groups->at(name);
      QVERIFY2(group.count("Name") && !group.at("Name").isEmpty(), qPrintable(name));
      QStringList exec = group.at("Exec").split(QLatin1Char(' '));
      QCOMPARE(exec.takeFirst(), QStringLiteral("vexor"));
      // The command line goes through the app's own parser, so the entry and the option's spelling
      // cannot drift apart. Splitting at single spaces is enough as long as no argument is quoted.
      const auto item = QuickActions::fromArguments(exec);
      QVERIFY2(item && item->type == action, qPrintable(group.at("Exec")));
      QVERIFY(QuickActions::tab(action, Device::Idiom::Phone));
    }
    // One main group and one for each action, five for four actions, so a leftover group for an
    // action no longer listed fails.
    QCOMPARE(groups->size(), size_t(actions.size() + 1));
  }
};

QTEST_MAIN(TestQuickActions)
#include "tst_quickactions.moc"
