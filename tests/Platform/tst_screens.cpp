// Screens, the tab bar and the window: load once, the appear and disappear
// calls at the moments a phone gives them, presentation and dismissal, and
// the programming errors that stop the process.
#include <QtTest>

#include "MagentaMark.h"
#include "Screens/AlertController.h"
#include "Screens/Storyboard.h"
#include "Screens/TabBarScreen.h"
#include "Screens/Window.h"
#include "StoppingChild.h"
#include "TestEnvironment.h"

namespace {
// Shared by all RecordingScreen objects, so calls on different screens land in one list and their
// relative order can be compared. init() empties it for each test, and tests clear it again midway
// to look at one transition alone.
QStringList journal;

// Writes each call as the object name plus the event, such as "c willAppear". The bool argument is
// not recorded, so the journal reads the same for animated and plain transitions.
class RecordingScreen : public Screen {
 public:
  explicit RecordingScreen(const QString& name) { setObjectName(name); }

 protected:
  void viewDidLoad() override { journal << objectName() + " load"; }
  void viewWillAppear(bool) override { journal << objectName() + " willAppear"; }
  void viewDidAppear(bool) override { journal << objectName() + " didAppear"; }
  void viewWillDisappear(bool) override { journal << objectName() + " willDisappear"; }
  void viewDidDisappear(bool) override { journal << objectName() + " didDisappear"; }
};

// Uses each name both for the screen and for its tab, so journal entries can be traced back to a
// tab. Nothing is selected here; a caller that wants a particular tab first sets it before showing
// the bar.
TabBarScreen* makeTabs(const QStringList& names) {
  auto* tabs = new TabBarScreen;
  QList<TabBarScreen::Tab> list;
  for (const QString& n : names) list.append({new RecordingScreen(n), n, QString()});
  tabs->setTabs(list);
  return tabs;
}

// A screen with a magenta panel over most of it, easy to tell from any
// other screen's pixels.
class MarkedScreen : public Screen {
 public:
  MarkedScreen() {
    addMagentaMark(this, QRect(10, 10, 300, 500));
  }
};

// Child mode: do one programming error; the test checks the process stops.
int runFatal(const QString& what) {
  // Each branch is expected not to return. Reaching the final return 0 means the error went
  // unnoticed, and the child then ends normally, which the parent reports as a failure.
  if (what == "outlet") {
    Screen screen;
    screen.outlet<QWidget>("carbsLabel");
  } else if (what == "scene") {
    Storyboard::define("Main").instantiate("noSuchScene");
  } else if (what == "storyboard") {
    Storyboard::named("Nowhere");
  } else if (what == "type") {
    // Defining "Main" with a real "homeVC" lets both lookups succeed, so the stop can come only
    // from the scene being a plain Screen and not a TabBarScreen.
    Storyboard::define("Main").addScene("homeVC", [] { return new Screen; });
    Storyboard::named("Main").instantiateAs<TabBarScreen>("homeVC");
  }
  return 0;
}
}  // namespace

// Most tests put a screen in a Window, make it key and visible, then compare the journal, the
// window's screen list or its grabbed pixels. Animated transitions finish only once
// TestEnvironment::advance() has moved time on, so checks before and after that call see different
// stages.
class TestScreens : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

 private slots:
  void init() {
    env = std::make_unique<TestEnvironment>();
    journal.clear();
  }
  void cleanup() { env.reset(); }

  void onlyTheSelectedTabLoadsAndAppears() {
    auto* window = new Window;
    TabBarScreen* tabs = makeTabs({"a", "b", "c"});
    // Selected before the window shows, so c is the first tab to appear; a and b must leave no
    // journal entry at all.
    tabs->setSelectedIndex(2);
    window->setRootScreen(tabs);
    window->makeKeyAndVisible();
    QCOMPARE(journal, (QStringList{"c load", "c willAppear", "c didAppear"}));
    journal.clear();
    tabs->setSelectedIndex(0);
    // The two tabs' calls interleave: c is told it will go before a is even loaded, and a's
    // didAppear comes last. b still has not loaded.
    QCOMPARE(journal, (QStringList{"c willDisappear", "a load", "a willAppear", "c didDisappear", "a didAppear"}));
    QCOMPARE(tabs->selectedIndex(), 0);
  }

  void presentOverFullScreenLeavesThePresenterAppeared() {
    auto* window = new Window;
    auto* root = new RecordingScreen("root");
    window->setRootScreen(root);
    window->makeKeyAndVisible();
    journal.clear();
    auto* over = new RecordingScreen("over");
    over->setModalPresentationStyle(Screen::PresentationStyle::OverFullScreen);
    over->setModalTransitionStyle(Screen::TransitionStyle::CrossDissolve);
    root->present(over, true);
    // With the fade still running, only the first half of the appearance has been reported;
    // didAppear waits for the advance below. root has no entry, because it stays in place.
    QCOMPARE(journal, (QStringList{"over load", "over willAppear"}));
    TestEnvironment::advance(1000);
    QCOMPARE(journal.last(), QStringLiteral("over didAppear"));
    QCOMPARE(over->presentingScreen(), root);
    QCOMPARE(root->presentedScreen(), over);
    QCOMPARE(window->screens(), (QList<Screen*>{root, over}));
    journal.clear();
    // Becomes null when the screen is destroyed, which shows that dismissal gives the screen up
    // without the test deleting it.
    QPointer<Screen> gone(over);
    over->dismiss(false);
    QCOMPARE(journal, (QStringList{"over willDisappear", "over didDisappear"}));
    // Objects passed to deleteLater() are normally freed by the event loop, which does not get a
    // turn inside a test function, so the pending deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(gone.isNull());
    QCOMPARE(root->presentedScreen(), nullptr);
  }

  // A user may close what is being presented before it has faded in.
  void dismissingDuringTheFadeInEndsCleanly() {
    auto* window = new Window;
    auto* root = new RecordingScreen("root");
    window->setRootScreen(root);
    window->makeKeyAndVisible();
    auto* over = new RecordingScreen("over");
    over->setModalPresentationStyle(Screen::PresentationStyle::OverFullScreen);
    over->setModalTransitionStyle(Screen::TransitionStyle::CrossDissolve);
    root->present(over, true);
    // Far enough to be inside the fade but short of its end, so the dismissal meets a presentation
    // that is still under way.
    TestEnvironment::advance(100);
    journal.clear();
    QPointer<Screen> gone(over);
    over->dismiss(true);
    TestEnvironment::advance(1000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(gone.isNull());
    // Only the final entry is pinned down; which calls come before it in an interrupted fade is
    // left open.
    QCOMPARE(journal.filter("over").last(), QStringLiteral("over didDisappear"));
    QCOMPARE(window->screens(), (QList<Screen*>{root}));
  }

  // Whatever a screen presented over full screen shows, the screens beneath
  // it stay in place but none of their pixels come through; an alert is the
  // one screen that lets its presenter show, dimmed.
  void aPresentedScreenCoversWhatLiesBeneath_data() {
    QTest::addColumn<QString>("presented");
    QTest::addColumn<bool>("beneathShows");
    QTest::newRow("an empty screen") << "empty" << false;
    QTest::newRow("a tab bar") << "tabs" << false;
    QTest::newRow("an alert") << "alert" << true;
  }
  void aPresentedScreenCoversWhatLiesBeneath() {
    QFETCH(QString, presented);
    QFETCH(bool, beneathShows);
    auto* root = new MarkedScreen;
    Window* window = TestEnvironment::showInWindow(root);
    // Proves the mark can be seen to begin with; otherwise the rows expecting no magenta would
    // pass without anything being covered.
    QVERIFY(magentaPixels(window->grab().toImage()) > 0);

    Screen* over = presented == "tabs"    ? makeTabs({"a", "b"})
                   : presented == "alert" ? static_cast<Screen*>(new AlertController("Title", "Message"))
                                          : new Screen;
    // All three kinds get the same style and transition, so a difference in the pixels comes from
    // the kind of screen.
    over->setModalPresentationStyle(Screen::PresentationStyle::OverFullScreen);
    over->setModalTransitionStyle(Screen::TransitionStyle::CrossDissolve);
    root->present(over, true);
    TestEnvironment::advance(1000);
    // Rules out the easy way to zero magenta pixels, hiding the presenter: it must be covered
    // while still visible.
    QVERIFY(root->isVisible());  // still there beneath
    QCOMPARE(magentaPixels(window->grab().toImage()) > 0, beneathShows);

    // Once it is dismissed the screen beneath shows again.
    over->dismiss(true);
    TestEnvironment::advance(1000);
    QVERIFY(magentaPixels(window->grab().toImage()) > 0);
  }

  void presentFullScreenHidesAndRestoresThePresenter() {
    auto* window = new Window;
    auto* root = new RecordingScreen("root");
    window->setRootScreen(root);
    window->makeKeyAndVisible();
    journal.clear();
    auto* cover = new RecordingScreen("cover");
    // No style is set, so this exercises the default one, where the presenter does disappear.
    // Without animation all five calls have been made by the time present() returns.
    root->present(cover, false);
    QCOMPARE(journal, (QStringList{"cover load", "root willDisappear", "cover willAppear", "root didDisappear",
                                   "cover didAppear"}));
    journal.clear();
    root->dismiss(false);  // a presenter dismisses what it presents
    // The presenter's calls enclose the cover's: root willAppear opens the sequence and root
    // didAppear closes it.
    QCOMPARE(journal, (QStringList{"root willAppear", "cover willDisappear", "cover didDisappear", "root didAppear"}));
  }

  void replacingTheRootGivesUpTheOldScreens() {
    auto* window = new Window;
    auto* first = new RecordingScreen("first");
    window->setRootScreen(first);
    window->makeKeyAndVisible();
    // Gives the old root a presented screen, so the replacement has a stack of two to take down
    // and not just one screen.
    first->present(new RecordingScreen("over"), false);
    QPointer<Screen> old(first);
    journal.clear();
    window->setRootScreen(new RecordingScreen("second"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(old.isNull());
    QVERIFY(journal.contains("second didAppear"));
    // The presented screen must be told it has gone too, not only the root beneath it; afterwards
    // "second" is the window's only screen.
    QVERIFY(journal.contains("over didDisappear"));
    QCOMPARE(window->screens().size(), 1);
  }

  void newKeyWindowHidesThePreviousOne() {
    auto* first = new Window;
    first->setRootScreen(new RecordingScreen("one"));
    first->makeKeyAndVisible();
    auto* second = new Window;
    second->setRootScreen(new RecordingScreen("two"));
    second->makeKeyAndVisible();
    QCOMPARE(Window::keyWindow(), second);
    QVERIFY(!first->isVisible());
    delete first;
  }

  // The first column selects a branch of runFatal() and must match one of its strings, since an
  // unknown word stops nothing. The second is a fragment to be found in the child's output, which
  // ties the stop to the intended error.
  void programmingErrorsStopTheProcess_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing outlet") << "outlet" << "missing outlet \"carbsLabel\"";
    QTest::newRow("missing scene") << "scene" << "no scene \"noSuchScene\"";
    QTest::newRow("missing storyboard") << "storyboard" << "Storyboard \"Nowhere\" does not exist";
    QTest::newRow("wrong scene type") << "type" << "is not a TabBarScreen";
  }

  void programmingErrorsStopTheProcess() {
    QFETCH(QString, what);
    QFETCH(QString, message);
    const StoppedChild child = runStoppingChild(what);
    // The child's output doubles as the failure text, so a child that did not stop shows what it
    // printed instead.
    QVERIFY2(child.stopped, child.output.constData());
    QVERIFY2(child.output.contains(message.toUtf8()), child.output.constData());
  }
};

// Written out in place of QTEST_MAIN because the child mode has to be caught before QTest parses
// the arguments. The three are the program, --fatal and the error's name, as in "--fatal scene".
// QApplication comes first in both modes, since runFatal() may create a Screen, and widgets need
// it.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc == 3 && qstrcmp(argv[1], "--fatal") == 0) return runFatal(QString::fromLatin1(argv[2]));
  TestScreens test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_screens.moc"
