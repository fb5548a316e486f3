// Every way the desktop ends the app passes through resign active and the
// background first. In this process: each termination signal reaches the
// main loop as a Qt signal, never inside its handler, and the app answers it
// with the lifecycle. In a child that runs the real launch: an item typed
// into the to-do screen is in the file after a signal, the session's quit
// or an event loop that simply ends.
#include <signal.h>

#include <QtTest>

#include "AppDelegate.h"
#include "ChildApp.h"
#include "Core/Application.h"
#include "Core/Console.h"
#include "Core/SettingsStore.h"
#include "DailyTools/ToDo.h"
#include "Desktop/TerminationSignals.h"
#include "TestEnvironment.h"

class TestTerminationSignals : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  std::unique_ptr<QTemporaryDir> folders;
  std::unique_ptr<AppDelegate> delegate;

 private slots:
  void initTestCase() {
    // A script's background job starts with SIGINT ignored, which the
    // handlers would honour; this process wants all three.
    for (int number : TerminationSignals::handledSignals()) ::signal(number, SIG_DFL);
  }
  void init() {
    env = std::make_unique<TestEnvironment>();
    folders = std::make_unique<QTemporaryDir>();
    ChildApp::isolateRuntime(folders->path());
  }
  void cleanup() {
    delegate.reset();
    env.reset();
    folders.reset();
  }

  void eachSignalReachesTheMainLoop_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
  }
  void eachSignalReachesTheMainLoop() {
    QFETCH(int, number);
    QSignalSpy received(&TerminationSignals::install(), &TerminationSignals::received);
    QCOMPARE(::raise(number), 0);
    // The handler only noted it; the loop delivers it.
    QCOMPARE(received.count(), 0);
    QVERIFY(received.wait(10'000));
    QCOMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toInt(), number);
  }

  void aSignalResignsAndEntersTheBackgroundBeforeTheQuit() {
    delegate = std::make_unique<AppDelegate>();
    Application::shared().setDelegate(delegate.get());
    Application::shared().launch();
    Application::shared().handleTermination();
    Application::shared().setIconBadgeNumber(3);
    QCOMPARE(Application::shared().state(), Application::State::Active);
    Console::startCapture();

    QSignalSpy received(&TerminationSignals::install(), &TerminationSignals::received);
    ::raise(SIGTERM);
    QVERIFY(received.wait(10'000));
    QCOMPARE(Application::shared().state(), Application::State::Background);
    QCOMPARE(Application::shared().iconBadgeNumber(), 0);
    QCOMPARE(Console::captured(), QStringList{"Background task Started"});
    QCOMPARE(Application::shared().openBackgroundTasks(), QStringList{"TimerTask"});
  }

  void theChildKeepsTheTypedItemHoweverItEnds_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("option");
    QTest::newRow("SIGTERM (kill, the session)") << SIGTERM << QString();
    QTest::newRow("SIGINT (Ctrl+C)") << SIGINT << QString();
    QTest::newRow("SIGHUP (the terminal closed)") << SIGHUP << QString();
    QTest::newRow("the session manager's quit") << 0 << "--quit-event";
    QTest::newRow("the event loop ends") << 0 << "--exit-loop";
  }
  void theChildKeepsTheTypedItemHoweverItEnds() {
    QFETCH(int, number);
    QFETCH(QString, option);
    ChildApp::storePlan();
    QStringList arguments{"--add", "Buy oats"};
    if (!option.isEmpty()) arguments << option;
    ChildApp app(VEXOR_TODO_CHILD, arguments);
    QVERIFY2(app.waitForLine("ready"), app.transcript().constData());
    if (number) app.sendSignal(number);
    QVERIFY2(app.waitForExit(), app.transcript().constData());
    QVERIFY2(app.exitedWith(0), app.transcript().constData());
    const QStringList lines = QString::fromUtf8(app.transcript()).split('\n');
    QCOMPARE(lines.count("Background task Started"), 1);
    QCOMPARE(ChildApp::storedToDoTitles(), QStringList{"Buy oats"});
  }
};

QTEST_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
