// Background presence: the autostart entry written, quoted, replaced and
// removed where the desktop looks for it, the tray menu's two choices, and
// the application that stays in the background on closing its window only
// while it is asked to.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QtTest>

#include "Core/Application.h"
#include "Desktop/BackgroundPresence.h"
#include "Screens/Screen.h"
#include "Screens/Window.h"
#include "QuitWatch.h"
#include "TestEnvironment.h"

namespace {
// Counts the lifecycle callbacks so a test can tell a launch that came to the front from one that
// stayed hidden. The window is held by a QPointer, so it reads as null once the window has been
// deleted.
struct LaunchDelegate : ApplicationDelegate {
  QPointer<Window> window_;
  int backgrounds = 0;
  int actives = 0;
  bool didFinishLaunching() override { return true; }
  void didEnterBackground() override { ++backgrounds; }
  void didBecomeActive() override { ++actives; }
  Window* window() const override { return window_; }
  void setWindow(Window* window) override { window_ = window; }
};


// Only the program path varies between tests; the fixed argument is why each expected Exec line
// ends in " --background".
BackgroundPresence::Entry entry(const QString& program = "/usr/bin/vexor") {
  return {"vexor.desktop", "Vexor", "Meal reminders", program, {"--background"}, "vexor"};
}

// What the desktop reads from the entry.
QString readKey(const QString& path, const QString& key) {
  // Reads the file back through a separate parser instead of asking BackgroundPresence. A missing
  // key gives an empty string, so the comparison fails plainly.
  QSettings file(path, QSettings::IniFormat);
  file.beginGroup("Desktop Entry");
  return file.value(key).toString();
}
}  // namespace

class TestBackgroundPresence : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // Held by the fixture because the shared Application gets only a raw pointer to it: the delegate
  // has to outlast the test body, even when a failed check returns early.
  std::unique_ptr<LaunchDelegate> delegate;
  QByteArray savedHome;

 private slots:
  void init() {
    env = std::make_unique<TestEnvironment>();
    // Saved here and put back in cleanup, which runs even after a failed check, because the path
    // test points HOME at a temporary directory that is gone when it returns.
    savedHome = qgetenv("HOME");
  }
  void cleanup() {
    qputenv("HOME", savedHome);
    delegate.reset();
    env.reset();
  }

  void theEntryIsWrittenAndRemovedWhereTheDesktopLooks_data() {
    QTest::addColumn<bool>("configHomeSet");
    QTest::newRow("XDG_CONFIG_HOME") << true;
    QTest::newRow("home only") << false;
  }
  void theEntryIsWrittenAndRemovedWhereTheDesktopLooks() {
    QFETCH(bool, configHomeSet);
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    // Without the variable the desktop falls back to .config under HOME, so a home of /tmp/h gives
    // /tmp/h/.config/autostart/vexor.desktop.
    if (!configHomeSet) qunsetenv("XDG_CONFIG_HOME");
    const QString expected =
        (configHomeSet ? QString::fromUtf8(configHome) : home.path() + "/.config") + "/autostart/vexor.desktop";
    BackgroundPresence presence(entry());
    QCOMPARE(presence.autostartPath(), expected);
    QVERIFY(!presence.startsAtLogin());
    QVERIFY(presence.setStartsAtLogin(true));
    QVERIFY(QFile::exists(expected));
    QCOMPARE(readKey(expected, "Type"), QString("Application"));
    QCOMPARE(readKey(expected, "Exec"), QString("/usr/bin/vexor --background"));
    QCOMPARE(readKey(expected, "Name"), QString("Vexor"));
    QVERIFY(presence.setStartsAtLogin(true));  // again: still one entry
    QVERIFY(presence.setStartsAtLogin(false));
    // Switching off has to delete the file itself; an entry left behind but marked as disabled
    // would fail here.
    QVERIFY(!QFile::exists(expected));
    QVERIFY(presence.setStartsAtLogin(false));  // nothing to remove is no failure
    qputenv("XDG_CONFIG_HOME", configHome);
  }

  void theExecLineQuotesWhatTheDesktopWouldSplit_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/opt/vexor/bin/vexor"
                           << "/opt/vexor/bin/vexor --background";
    // A space would split the program into two arguments, so the path alone goes in double quotes
    // and the argument stays outside them.
    QTest::newRow("space") << "/home/a b/vexor"
                           << "\"/home/a b/vexor\" --background";
    // With the C++ escapes undone, the program /x/"v$x" becomes "/x/\"v\$x\"" on the Exec line:
    // quoted as a whole, with a backslash before each inner quote and the dollar.
    QTest::newRow("quote and dollar") << "/x/\"v$x\""
                                      << "\"/x/\\\"v\\$x\\\"\" --background";
    // A percent sign opens a field code in an Exec line, so a literal one is doubled. It needs no
    // quotes, as nothing in this path would split.
    QTest::newRow("percent") << "/x/100%/vexor"
                             << "/x/100%%/vexor --background";
  }
  void theExecLineQuotesWhatTheDesktopWouldSplit() {
    QFETCH(QString, program);
    QFETCH(QString, exec);
    BackgroundPresence presence(entry(program));
    QCOMPARE(presence.execLine(), exec);
  }

  void theTrayMenuShowsOrQuits() {
    BackgroundPresence presence(entry());
    // The first text is not a menu entry: the menu holds two actions, which take the second and
    // third texts in that order.
    presence.setTrayTexts("Vexor", "Show Vexor", "Quit");
    // No Application is attached to this presence, so the actions are checked purely as signals
    // and Quit ends nothing.
    QSignalSpy shows(&presence, &BackgroundPresence::showRequested);
    QSignalSpy quits(&presence, &BackgroundPresence::quitRequested);
    const QList<QAction*> actions = presence.trayMenu()->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QString("Show Vexor"));
    QCOMPARE(actions[1]->text(), QString("Quit"));
    actions[0]->trigger();
    QCOMPARE(shows.size(), 1);
    actions[1]->trigger();
    QCOMPARE(quits.size(), 1);
  }

  void closingStaysInTheBackgroundOnlyWhileAsked_data() {
    QTest::addColumn<bool>("stay");
    QTest::newRow("work waiting") << true;
    QTest::newRow("nothing waiting") << false;
  }
  void closingStaysInTheBackgroundOnlyWhileAsked() {
    QFETCH(bool, stay);
    QuitWatch watch;
    delegate = std::make_unique<LaunchDelegate>();
    Application& app = Application::shared();
    app.setDelegate(delegate.get());
    BackgroundPresence presence(entry());
    // The answer is captured by reference and asked for again later, so changing the local
    // variable further down changes what the application does next.
    app.setBackgroundPresence(&presence, [&] { return stay; });
    app.launch();
    QCOMPARE(app.state(), Application::State::Active);
    // Discards what the watch has counted during the launch, so the next take speaks for the close
    // alone.
    watch.take();
    delegate->window()->close();
    // Both rows reach the background. What differs is what follows: with work waiting there is a
    // tray icon, an autostart entry and no quit; otherwise one quit and neither of the others.
    QCOMPARE(app.state(), Application::State::Background);
    QCOMPARE(delegate->backgrounds, 1);
    QCOMPARE(watch.take(), stay ? 0 : 1);
    QCOMPARE(presence.isTrayShown(), stay);
    QCOMPARE(presence.startsAtLogin(), stay);
    if (!stay) return;
    // The tray's first entry brings the window back.
    emit presence.showRequested();
    // The test connects nothing to the signal, so the window can only come back because the
    // application itself listens to it.
    QVERIFY(delegate->window()->isVisible());
    QCOMPARE(app.state(), Application::State::Active);
    QVERIFY(!presence.isTrayShown());
    // Nothing waits any more: the entry goes with the next visit to the background.
    stay = false;
    app.enterBackground();
    QVERIFY(!presence.startsAtLogin());
  }

  void aBackgroundLaunchShowsNothing_data() {
    QTest::addColumn<bool>("stay");
    QTest::newRow("work waiting") << true;
    QTest::newRow("nothing waiting") << false;
  }
  void aBackgroundLaunchShowsNothing() {
    QFETCH(bool, stay);
    QuitWatch watch;
    delegate = std::make_unique<LaunchDelegate>();
    Application& app = Application::shared();
    app.setDelegate(delegate.get());
    BackgroundPresence presence(entry());
    app.setBackgroundPresence(&presence, [&] { return stay; });
    app.launch(true);
    // A hidden launch still builds the window; it just isn't shown, which leaves bringToFront a
    // window to show later.
    QVERIFY(delegate->window());
    QVERIFY(!delegate->window()->isVisible());
    QCOMPARE(app.state(), Application::State::Background);
    QCOMPARE(delegate->actives, 0);
    // With nothing waiting, a hidden launch has no reason to go on running and asks to quit
    // straight away.
    QCOMPARE(watch.take(), stay ? 0 : 1);
    QCOMPARE(presence.isTrayShown(), stay);
    if (!stay) return;
    // A later start brings it to the front.
    app.bringToFront();
    QVERIFY(delegate->window()->isVisible());
    // The first activation happens here and not at launch, so the count goes from 0 to 1.
    QCOMPARE(delegate->actives, 1);
  }
};

QTEST_MAIN(TestBackgroundPresence)
#include "tst_backgroundpresence.moc"
