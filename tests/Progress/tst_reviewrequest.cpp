// The rating request: counted loads of the progress screen, the request
// 3.0 s after the eighth and later loads, once per build version, counting
// again after the plan's deletion, and the build version as `vexor
// --version` prints it.
#include <QTemporaryDir>
#include <QtTest>

#include "AppHandler.h"
#include "ChildApp.h"
#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "Core/SettingsStore.h"
#include "Desktop/StoreReview.h"
#include "Progress.h"
#include "ReviewRequest.h"
#include "Screens/Window.h"
#include "TestEnvironment.h"

namespace {

SettingsStore& defaults() { return SettingsStore::standard(); }
qint64 loadCount() { return defaults().integer(ReviewRequest::kLoadCountKey); }
// Empty until a request has been made; a load by itself does not set it.
std::optional<QString> askedVersion() { return defaults().string(ReviewRequest::kLastVersionKey); }

QString logLine(int count) { return QStringLiteral("Process completed %1 time(s)").arg(count); }

}  // namespace

// Time passes only as the tests advance it, so the delay can be checked to the millisecond without
// waiting. The handler set in init() counts the requests.
class TestReviewRequest : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  int requests = 0;

  // n loads of the progress screen, as its load counts them.
  void loads(int n) {
    // Calls the function that the screen's load reaches, which saves building a screen for each
    // count; eachLoadOfTheProgressScreenCounts() checks that the two belong together.
    for (int i = 0; i < n; ++i) ReviewRequest::promptForReviewIfDue();
  }

 private slots:
  void init() {
    env = std::make_unique<TestEnvironment>();
    requests = 0;
    StoreReview::setRequestHandler([this] { ++requests; });
  }
  void cleanup() {
    // The handler captures this test object, so it is taken out again once the test is over.
    StoreReview::setRequestHandler({});
    env.reset();
  }

  void theFirstSevenLoadsOnlyCount() {
    for (int n = 1; n <= 7; ++n) {
      ReviewRequest::promptForReviewIfDue();
      QCOMPARE(loadCount(), n);
      QCOMPARE(Console::captured().last(), logLine(n));
    }
    // A minute is far beyond the delay, so a request that had been scheduled by mistake would have
    // been made by now.
    TestEnvironment::advance(60'000);
    QCOMPARE(requests, 0);
    QVERIFY(!askedVersion());
  }

  void theEighthLoadAsksThreeSecondsLater() {
    loads(7);
    ReviewRequest::promptForReviewIfDue();
    QCOMPARE(Console::captured().last(), logLine(8));
    // One millisecond before the delay is over nothing may have happened yet; the step of 1
    // further down completes it.
    TestEnvironment::advance(ReviewRequest::kDelayMs - 1);
    QCOMPARE(requests, 0);
    QVERIFY(!askedVersion());  // still the old value until the request is made
    TestEnvironment::advance(1);
    QCOMPARE(requests, 1);
    QCOMPARE(askedVersion(), Bundle::buildVersion());
  }

  void aNinthLoadOfTheSameVersionDoesNotAsk() {
    loads(8);
    TestEnvironment::advance(ReviewRequest::kDelayMs);
    QCOMPARE(requests, 1);
    const int pending = Clock::instance().pendingTimers();
    ReviewRequest::promptForReviewIfDue();
    QCOMPARE(loadCount(), 9);
    // No timer may even be started for a version already asked about; a check of the requests
    // alone would not show one that does nothing when it fires.
    QCOMPARE(Clock::instance().pendingTimers(), pending);
    TestEnvironment::advance(60'000);
    QCOMPARE(requests, 1);
  }

  // The count of 40 is kept from the older version and is already past eight, so the new version
  // does not have to count up again: load 41 asks.
  void aNewVersionAsksAgainOnItsFirstLoad() {
    defaults().setInteger(ReviewRequest::kLoadCountKey, 40);
    defaults().setString(ReviewRequest::kLastVersionKey, QStringLiteral("0.9.0"));
    ReviewRequest::promptForReviewIfDue();
    QCOMPARE(Console::captured().last(), logLine(41));
    TestEnvironment::advance(ReviewRequest::kDelayMs);
    QCOMPARE(requests, 1);
    QCOMPARE(askedVersion(), Bundle::buildVersion());
  }

  void loadsWithinTheWaitEachAsk() {
    // Until the first request is made, the old version still stands.
    loads(9);
    TestEnvironment::advance(ReviewRequest::kDelayMs);
    QCOMPARE(requests, 2);
  }

  void deletingThePlanStartsTheCountAgain() {
    loads(8);
    TestEnvironment::advance(ReviewRequest::kDelayMs);
    QCOMPARE(requests, 1);
    // Removes the count and the stored version together. One load and six more make seven, which
    // do not ask; the eighth does, although the build version is still the same.
    defaults().removeDomain();
    ReviewRequest::promptForReviewIfDue();
    QCOMPARE(loadCount(), 1);
    QCOMPARE(Console::captured().last(), logLine(1));
    loads(6);
    TestEnvironment::advance(60'000);
    QCOMPARE(requests, 1);
    ReviewRequest::promptForReviewIfDue();
    TestEnvironment::advance(ReviewRequest::kDelayMs);
    QCOMPARE(requests, 2);
    QCOMPARE(askedVersion(), Bundle::buildVersion());
  }

  // Adding one to the largest qint64 would overflow, which is undefined for a signed integer, so
  // the count has to stop there.
  void aCountAtTheLargestIntegerStays() {
    defaults().setInteger(ReviewRequest::kLoadCountKey, std::numeric_limits<qint64>::max());
    ReviewRequest::promptForReviewIfDue();
    QCOMPARE(loadCount(), std::numeric_limits<qint64>::max());
  }

  void eachLoadOfTheProgressScreenCounts() {
    AppHandler& app = AppHandler::shared();
    app.Weight = 80.0;
    app.saveWeight();
    app.CurrentWeight = 79.0;
    app.saveCurrentWeight();
    app.Measure = QStringLiteral("kg");
    app.saveMeasure();
    // With seven loads already counted, the one load below is the eighth and schedules the
    // request.
    defaults().setInteger(ReviewRequest::kLoadCountKey, 7);
    auto* screen = new Progress;
    Window* window = TestEnvironment::showInWindow(screen);
    QCOMPARE(loadCount(), 8);
    QVERIFY(Console::captured().contains(logLine(8)));
    // Shown again without a new load: no count.
    screen->present(new Screen, false);
    screen->dismiss(false);
    // Lets whatever is due now run, so a late count from the return to the screen would show up
    // here.
    TestEnvironment::advance(0);
    QCOMPARE(loadCount(), 8);
    // The request does not depend on the screen still being there.
    delete window;
    TestEnvironment::advance(ReviewRequest::kDelayMs);
    QCOMPARE(requests, 1);
    QCOMPARE(askedVersion(), Bundle::buildVersion());
  }

  void theVersionIsTheOneTheBinaryPrints() {
    QCOMPARE(Bundle::buildVersion(), QStringLiteral(VEXOR_BUILD_VERSION));
    QTemporaryDir folders;
    // Has to come before the child process is started, so that it runs within the temporary
    // folder.
    ChildApp::isolateRuntime(folders.path());
    // With no display at all: the answer needs no window system.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    ChildApp vexor(VEXOR_BINARY, {"--version"});
    qputenv("QT_QPA_PLATFORM", platform);
    // The printed line is awaited first, then the end of the process, and only then is its exit
    // code read. The transcript goes into the message if one of the checks fails.
    QVERIFY2(vexor.waitForLine("Vexor " + Bundle::buildVersion()), vexor.transcript().constData());
    QVERIFY(vexor.waitForExit());
    QVERIFY2(vexor.exitedWith(0), vexor.transcript().constData());
  }
};

QTEST_MAIN(TestReviewRequest)
#include "tst_reviewrequest.moc"
