// The notification centre: pending requests (added, replaced, removed, kept
// across a restart, read back from a damaged file), the permission and a
// changed answer, delivery at the trigger time, the delegate's foreground
// answer and the response to a notice. These centres have no notification
// server, so what they show comes out as in-window notices; the desktop
// path is in tst_usernotificationsdbus.
#include <QDir>
#include <QPushButton>
#include <QtTest>
#include <thread>

#include "Core/Application.h"
#include "Core/Clock.h"
#include "Desktop/PermissionPrompt.h"
#include "Desktop/SystemLog.h"
#include "Desktop/UserNotificationCenter.h"
#include "Desktop/UserNotificationCenterDelegate.h"
#include "Desktop/WallClockWatch.h"
#include "Screens/Screen.h"
#include "Screens/Window.h"
#include "TestEnvironment.h"

namespace {
// Hours of advance() would step through a million animation frames. The
// manual clock's sleep moves both clocks at once; advance(0) then fires what
// came due, each timer with the clock at its own due moment.
void pass(qint64 ms) {
  // The cast holds about 24.8 days of milliseconds in one call; the longest wait in these tests is
  // 24 hours, 86,400,000 ms.
  Clock::instance().sleep(int(ms));
  Clock::instance().advance(0);
}

// The badge number is also written into the body, so two meals that differ only in badge differ in
// text too, and a comparison of whole requests shows which version the centre holds.
NotificationRequest meal(const QString& id, int hour, int minute, int badge) {
  NotificationRequest request;
  request.identifier = id;
  request.content = {"Meal time", "Time for meal " + QString::number(badge), NotificationContent::Sound::Default,
                     badge};
  request.trigger = DailyTrigger(hour, minute);
  return request;
}

QStringList identifiers(const QList<NotificationRequest>& requests) {
  QStringList ids;
  for (const auto& r : requests) ids << r.identifier;
  return ids;
}

// Records what the centre asks; answers the foreground question with
// `options`, at once, or keeps the completion for the test to call.
struct RecordingDelegate : UserNotificationCenterDelegate {
  // Empty until a test sets it, and an empty answer means "show nothing". A test that expects a
  // notice without setting this therefore also proves that the delegate's answer was not used.
  PresentationOptions options;
  bool answerAtOnce = true;
  QStringList presented;
  // Holds the latest unanswered completion only. It stays callable after use, which lets a test
  // answer the same question more than once.
  std::function<void(PresentationOptions)> kept;
  QList<NotificationResponse> responses;

  void willPresent(UserNotificationCenter&, const DeliveredNotification& notification,
                   std::function<void(PresentationOptions)> completion) override {
    presented << notification.identifier();
    if (answerAtOnce)
      completion(options);
    else
      kept = completion;
  }
  void didReceiveResponse(UserNotificationCenter&, const NotificationResponse& response,
                          std::function<void()> completion) override {
    responses << response;
    completion();
  }
};

// The least an application delegate needs for launch() to bring the app to the Active state. The
// window is only pointed to, not owned.
struct LaunchDelegate : ApplicationDelegate {
  Window* window_ = nullptr;
  bool didFinishLaunching() override { return true; }
  Window* window() const override { return window_; }
  void setWindow(Window* window) override { window_ = window; }
};

struct Notice {
  DeliveredNotification notification;
  PresentationOptions options;
};
}  // namespace

// Each test gets a new environment, and so a new data folder and clock, with one centre built on
// it. A restart of the app is played by calling makeCenter() again: the old centre goes and a new
// one reads the same file. What the centre shows collects in `notices`, which outlives such a
// restart and is cleared only in init().
class TestUserNotifications : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  std::unique_ptr<UserNotificationCenter> center;
  // Borrowed: the centre owns the watch, so this pointer is good only until that centre is
  // destroyed. makeCenter() sets it anew each time.
  WallClockWatch* watch = nullptr;
  QList<Notice> notices;

  QString storePath() const { return env->dataDir() + "/notifications.json"; }

  void makeCenter(const QString& path = {}) {
    // The old centre must be gone before the new one opens the file, or two centres would work on
    // one store at the same time and the restart would not be a true one.
    center.reset();
    auto ownWatch = std::make_unique<WallClockWatch>();
    // Taken before the move below, which leaves `ownWatch` empty.
    watch = ownWatch.get();
    center =
        std::make_unique<UserNotificationCenter>(path.isEmpty() ? storePath() : path, std::move(ownWatch), nullptr);
    // Connected anew for each centre, since the connection ends with the old sender. Anything
    // emitted inside the constructor comes too early to be recorded.
    connect(center.get(), &UserNotificationCenter::noticeInWindow, this,
            [this](const DeliveredNotification& n, PresentationOptions o) {
              notices << Notice{n, o};
            });
  }

  // Asks, answers the prompt by its button, and returns what the completion said.
  std::optional<bool> askAndAnswer(PermissionPrompt::Answer answer) {
    // Stays empty if no prompt appeared or the completion did not come within one turn of the
    // loop, so callers compare with an optional and can tell silence from a refusal.
    std::optional<bool> granted;
    center->requestAuthorization(allNotificationOptions(), [&](bool g, const Error&) { granted = g; });
    PermissionPrompt* prompt = center->visiblePrompt();
    if (!prompt) return std::nullopt;
    answerPrompt(prompt, answer);
    TestEnvironment::advance(0);
    return granted;
  }
  // Goes through the controls a user would press, not through answer(), so the buttons' wiring is
  // tested as well. Whatever is neither Allow nor DontAllow closes the dialog.
  static void answerPrompt(PermissionPrompt* prompt, PermissionPrompt::Answer answer) {
    if (answer == PermissionPrompt::Answer::Allow)
      prompt->allowButton()->click();
    else if (answer == PermissionPrompt::Answer::DontAllow)
      prompt->dontAllowButton()->click();
    else
      prompt->reject();  // Escape or the window's close button
  }
  // The settings arrive through a callback, so the loop is turned once before reading them; that
  // turn also fires whatever else is due. If no settings came, the result is -1 cast to the enum
  // instead of a read from an empty optional.
  AuthorizationStatus status() {
    std::optional<NotificationSettings> settings;
    center->getNotificationSettings([&](const NotificationSettings& s) { settings = s; });
    TestEnvironment::advance(0);
    return settings ? settings->authorizationStatus : AuthorizationStatus(-1);
  }
  // A failed QCOMPARE returns from this helper only: the calling test is marked as failed but runs
  // on to its next line.
  void allow() { QCOMPARE(askAndAnswer(PermissionPrompt::Answer::Allow), std::optional<bool>(true)); }

 private slots:
  void init() {
    // The date is 14 March 2024. A meal at 15:00 is thus one hour away, while one at 7:30 has
    // passed for today and is first due on Friday. The environment comes before the centre because
    // storePath() asks it for the folder.
    env = std::make_unique<TestEnvironment>();  // Thursday 14:00
    notices.clear();
    makeCenter();
  }
  void cleanup() {
    // The reverse of init(): the centre goes while the folder and clock it works with still exist.
    center.reset();
    env.reset();
  }

  void requestsAreAddedReplacedAndRemoved() {
    QList<Error> errors;
    auto note = [&](const Error& e) { errors << e; };
    center->addRequest(meal("FirstMeal", 7, 30, 1), note);
    center->addRequest(meal("SecondMeal", 12, 0, 2), note);
    // Same identifier as the first request, so it replaces that one and keeps its place at the
    // front: two requests remain, with FirstMeal now at 8:15.
    center->addRequest(meal("FirstMeal", 8, 15, 9), note);
    QVERIFY(errors.isEmpty());  // completions come later, on the main loop
    TestEnvironment::advance(0);
    // A default Error means success. There are three because the replacement reports its own
    // completion too.
    QCOMPARE(errors, QList<Error>(3, Error()));
    const QList<NotificationRequest> pending = center->pendingRequests();
    QCOMPARE(identifiers(pending), (QStringList{"FirstMeal", "SecondMeal"}));
    QCOMPARE(pending[0], meal("FirstMeal", 8, 15, 9));
    // At 14:00 on Thursday both 8:15 and 12:00 have passed, so the next moment is Friday at 8:15.
    // Had the replaced request left its trigger behind, this would say 7:30.
    QCOMPARE(center->nextTriggerDate(), QDateTime(QDate(2024, 3, 15), QTime(8, 15)));
    center->removeAllPendingRequests();
    QVERIFY(center->pendingRequests().isEmpty());
    QVERIFY(!center->nextTriggerDate().isValid());
    // The removal has to be in the file as well, or the new centre would bring the requests back.
    makeCenter();
    QVERIFY(center->pendingRequests().isEmpty());
  }

  void invalidRequestsAreRefused_data() {
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::newRow("no identifier") << "" << 7 << 30;
    // The first values past the end: hours run from 0 to 23 and minutes from 0 to 59. Each row
    // breaks a single rule, so a refusal can only come from that rule.
    QTest::newRow("hour 24") << "FirstMeal" << 24 << 0;
    QTest::newRow("minute 60") << "FirstMeal" << 7 << 60;
    QTest::newRow("negative") << "FirstMeal" << -1 << 0;
  }
  void invalidRequestsAreRefused() {
    QFETCH(QString, identifier);
    QFETCH(int, hour);
    QFETCH(int, minute);
    std::optional<Error> error;
    center->addRequest(meal(identifier, hour, minute, 1), [&](const Error& e) { error = e; });
    TestEnvironment::advance(0);
    // The refusal comes through the completion like a success does, and nothing is left pending.
    QCOMPARE(error, std::optional<Error>(
                        Error(UserNotificationCenter::errorDomain(), UserNotificationCenter::InvalidRequest)));
    QVERIFY(center->pendingRequests().isEmpty());
  }

  void requestsAndTheAnswerSurviveARestart() {
    allow();
    center->addRequest(meal("FirstMeal", 7, 30, 1));
    center->addRequest(meal("SecondMeal", 15, 0, 2));
    const QList<NotificationRequest> before = center->pendingRequests();
    // No turn of the loop comes between adding and restarting: the requests must have reached the
    // file by the time the old centre is gone, not at some later idle moment.
    makeCenter();
    QCOMPARE(center->pendingRequests(), before);
    QCOMPARE(status(), AuthorizationStatus::Authorized);
    QVERIFY(!center->visiblePrompt());
    // And the restored requests fire.
    pass(60 * 60 * 1000);
    // One hour on it is 15:00 on Thursday, so only SecondMeal is due; FirstMeal waits for 7:30 on
    // Friday.
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0].notification.request, meal("SecondMeal", 15, 0, 2));
  }

  void aDamagedStoreIsSetAside_data() {
    QTest::addColumn<QByteArray>("contents");
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end: 2 control bytes, 7 letters and 2 braces make 11.
    QTest::newRow("not json") << QByteArray("\x00\x01garbage{{", 11);
    QTest::newRow("cut short") << QByteArray(R"({"requests":[{"identifier":"FirstMeal","hour":7,)");
    // Valid JSON, but with a list at the top level where the store keeps an object.
    QTest::newRow("a list") << QByteArray(R"([{"identifier":"FirstMeal","hour":7,"minute":30}])");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("too large") << QByteArray(4 * 1024 * 1024 + 1, ' ');
  }
  void aDamagedStoreIsSetAside() {
    QFETCH(QByteArray, contents);
    // Destroyed first, so that nothing the old centre writes can replace the damaged contents.
    center.reset();
    QFile file(storePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    // Started just before the load, so the single entry expected below belongs to reading the
    // damaged file.
    SystemLog::startRecording();
    makeCenter();
    const QList<SystemLog::Entry> logged = SystemLog::takeRecorded();
    QVERIFY(center->pendingRequests().isEmpty());
    QCOMPARE(status(), AuthorizationStatus::NotDetermined);
    // The file leaves its usual place, and its bytes are kept unchanged under a new name beginning
    // with "notifications.json.damaged-", so nothing of the user's is lost.
    QVERIFY(!QFile::exists(storePath()));
    const QStringList aside = QDir(env->dataDir()).entryList({"notifications.json.damaged-*"});
    QCOMPARE(aside.size(), 1);
    QFile kept(env->dataDir() + "/" + aside[0]);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), contents);
    QCOMPARE(logged.size(), 1);
    QCOMPARE(logged[0].type, SystemLog::Type::Error);
    // The centre works on, and its next write is readable.
    center->addRequest(meal("FirstMeal", 7, 30, 1));
    makeCenter();
    QCOMPARE(identifiers(center->pendingRequests()), QStringList{"FirstMeal"});
  }

  void nonsenseEntriesAreLeftOutAndTheFileKept() {
    center.reset();
    // Four of the six entries are refused: hour 30 is out of range, one identifier is empty, one
    // hour is the text "9" instead of a number, and "FourthMeal" is not an object. FirstMeal and
    // FifthMeal remain, in file order. FifthMeal has no title, body, sound or badge, so those may
    // be absent.
    const QByteArray contents = R"({"authorization":{"status":"authorized","options":7},"requests":[
      {"identifier":"FirstMeal","title":"T","body":"B","sound":"default","badge":1,"hour":7,"minute":30},
      {"identifier":"SecondMeal","hour":30,"minute":0},
      {"identifier":"","hour":8,"minute":0},
      {"identifier":"ThirdMeal","hour":"9","minute":0},
      "FourthMeal",
      {"identifier":"FifthMeal","hour":19,"minute":45}]})";
    QFile file(storePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    SystemLog::startRecording();
    makeCenter();
    // One log entry for the whole load, not one for each of the four refused entries.
    QCOMPARE(SystemLog::takeRecorded().size(), 1);
    QCOMPARE(identifiers(center->pendingRequests()), (QStringList{"FirstMeal", "FifthMeal"}));
    NotificationRequest first = meal("FirstMeal", 7, 30, 1);
    first.content.title = "T";
    first.content.body = "B";
    QCOMPARE(center->pendingRequests()[0], first);
    // The permission is read apart from the requests, so bad entries there do not cost the user
    // the answer already given.
    QCOMPARE(status(), AuthorizationStatus::Authorized);
    const QStringList copies = QDir(env->dataDir()).entryList({"notifications.json.damaged-*"});
    QCOMPARE(copies.size(), 1);
    QFile copy(env->dataDir() + "/" + copies[0]);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // Although the good entries stay in use, the full original text is kept beside the store,
    // refused entries included.
    QCOMPARE(copy.readAll(), contents);
  }

  void aStoreThatCannotBeWrittenIsReported() {
    // The parent folder does not exist and the centre does not create it, so the write fails.
    makeCenter(env->dataDir() + "/missing-folder/notifications.json");
    std::optional<Error> error;
    center->addRequest(meal("FirstMeal", 15, 0, 1), [&](const Error& e) { error = e; });
    TestEnvironment::advance(0);
    QCOMPARE(error,
             std::optional<Error>(Error(UserNotificationCenter::errorDomain(), UserNotificationCenter::NotSaved)));
    // Still pending for this run of the app.
    QCOMPARE(identifiers(center->pendingRequests()), QStringList{"FirstMeal"});
  }

  void eachAnswerIsRemembered_data() {
    QTest::addColumn<PermissionPrompt::Answer>("answer");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<AuthorizationStatus>("expected");
    // The completion says false both for a refusal and for a closed prompt; only the status tells
    // them apart, and it decides whether a later request asks again.
    QTest::newRow("allow") << PermissionPrompt::Answer::Allow << true << AuthorizationStatus::Authorized;
    QTest::newRow("don't allow") << PermissionPrompt::Answer::DontAllow << false << AuthorizationStatus::Denied;
    // Closed without an answer: asked again next time.
    QTest::newRow("closed") << PermissionPrompt::Answer::Dismissed << false << AuthorizationStatus::NotDetermined;
  }
  void eachAnswerIsRemembered() {
    QFETCH(PermissionPrompt::Answer, answer);
    QFETCH(bool, granted);
    QFETCH(AuthorizationStatus, expected);
    QCOMPARE(status(), AuthorizationStatus::NotDetermined);
    QCOMPARE(askAndAnswer(answer), std::optional<bool>(granted));
    QCOMPARE(status(), expected);
    TestEnvironment::advance(0);  // the dialog goes
    makeCenter();
    QCOMPARE(status(), expected);
    std::optional<bool> again;
    center->requestAuthorization(allNotificationOptions(), [&](bool g, const Error&) { again = g; });
    const bool asksAgain = expected == AuthorizationStatus::NotDetermined;
    QCOMPARE(center->visiblePrompt() != nullptr, asksAgain);
    if (asksAgain) center->visiblePrompt()->answer(PermissionPrompt::Answer::Allow);
    TestEnvironment::advance(0);
    // Allow: no prompt, true at once from memory. Don't allow: no prompt, false. Closed: the
    // prompt returns and is now allowed, so true although the first answer was false.
    QCOMPARE(again, std::optional<bool>(asksAgain || granted));
  }

  void thePromptDoesNotBlockAndSitsOverTheKeyWindow() {
    Window* window = TestEnvironment::showInWindow(new Screen);
    int answers = 0;
    bool grantedBoth = true;
    // The flag starts true and is combined with each answer, so a single refusal would stick
    // whatever the order.
    auto note = [&](bool g, const Error&) {
      ++answers;
      grantedBoth = grantedBoth && g;
    };
    center->requestAuthorization(allNotificationOptions(), note);
    // Comes while the first prompt is still open. It joins that prompt, so one click answers both
    // requests, and its narrower wish for alerts does not shrink what is granted in the end.
    center->requestAuthorization(NotificationOption::Alert, note);
    PermissionPrompt* prompt = center->visiblePrompt();
    QVERIFY(prompt);
    QCOMPARE(prompt->parentWidget(), window);
    QVERIFY(prompt->isVisible());
    // Blocks input to the window it sits over, while the event loop keeps running and
    // requestAuthorization() has already returned.
    QCOMPARE(prompt->windowModality(), Qt::WindowModal);
    QVERIFY(!prompt->allowButton()->isDefault() && !prompt->dontAllowButton()->isDefault());
    TestEnvironment::advance(0);
    QCOMPARE(answers, 0);
    prompt->allowButton()->click();
    QCOMPARE(answers, 0);  // on the main loop, not inside the click
    TestEnvironment::advance(0);
    QCOMPARE(answers, 2);
    QVERIFY(grantedBoth);
    QVERIFY(!center->visiblePrompt());
    QCOMPARE(center->settings().authorizedOptions, allNotificationOptions());
  }

  void theAnswerCanBeChangedLater() {
    allow();
    center->addRequest(meal("FirstMeal", 15, 0, 1));
    std::optional<bool> changed;
    // Asks even though an answer is on record, where requestAuthorization() would only repeat that
    // answer.
    center->reconsiderAuthorization([&](bool g) { changed = g; });
    QVERIFY(center->visiblePrompt());
    center->visiblePrompt()->dontAllowButton()->click();
    TestEnvironment::advance(0);
    QCOMPARE(changed, std::optional<bool>(false));
    QCOMPARE(status(), AuthorizationStatus::Denied);
    pass(60 * 60 * 1000);  // 15:00 passes: not shown
    QVERIFY(notices.isEmpty());
    makeCenter();
    QCOMPARE(status(), AuthorizationStatus::Denied);
    // Closing the prompt changes nothing.
    center->reconsiderAuthorization([&](bool g) { changed = g; });
    center->visiblePrompt()->reject();
    TestEnvironment::advance(0);
    QCOMPARE(changed, std::optional<bool>(false));
    QCOMPARE(status(), AuthorizationStatus::Denied);
    center->reconsiderAuthorization([&](bool g) { changed = g; });
    center->visiblePrompt()->allowButton()->click();
    TestEnvironment::advance(0);
    QCOMPARE(changed, std::optional<bool>(true));
    QCOMPARE(status(), AuthorizationStatus::Authorized);
    // The clock stands at 15:00 on Thursday, and 24 hours lead to exactly the next trigger. A
    // count of one also shows that the meal refused on Thursday was not delivered late once
    // permission returned. The request itself came through the restart above.
    pass(24 * 60 * 60 * 1000);
    QCOMPARE(notices.size(), 1);
  }

  void deliveredAtTheTriggerTime() {
    allow();
    center->addRequest(meal("FirstMeal", 15, 0, 3));
    center->addRequest(meal("SecondMeal", 16, 0, 4));
    // Stops at one millisecond before 15:00, so the single step that follows proves that delivery
    // is neither early nor late.
    pass(60 * 60 * 1000 - 1);
    QVERIFY(notices.isEmpty());
    TestEnvironment::advance(1);
    QCOMPARE(notices.size(), 1);
    const Notice& notice = notices[0];
    QCOMPARE(notice.notification.request, meal("FirstMeal", 15, 0, 3));
    QCOMPARE(notice.notification.date, QDateTime(QDate(2024, 3, 14), QTime(15, 0)));
    // The app was not launched and no delegate is set, so the notice carries everything the user
    // allowed.
    QCOMPARE(notice.options, allNotificationOptions());
    QCOMPARE(Application::shared().iconBadgeNumber(), 3);
    pass(60 * 60 * 1000);
    QCOMPARE(notices.size(), 2);
    // The newer badge replaces the older one: 4, not 3 + 4.
    QCOMPARE(Application::shared().iconBadgeNumber(), 4);
  }

  void notDeliveredWithoutPermission_data() {
    QTest::addColumn<PermissionPrompt::Answer>("answer");
    // Not a real answer: -1 marks the row in which the prompt is never opened, and the test checks
    // for it before calling askAndAnswer().
    QTest::newRow("never asked") << PermissionPrompt::Answer(-1);
    QTest::newRow("refused") << PermissionPrompt::Answer::DontAllow;
    QTest::newRow("closed") << PermissionPrompt::Answer::Dismissed;
  }
  void notDeliveredWithoutPermission() {
    QFETCH(PermissionPrompt::Answer, answer);
    if (answer != PermissionPrompt::Answer(-1)) askAndAnswer(answer);
    center->addRequest(meal("FirstMeal", 15, 0, 3));
    // Runs to 16:00, an hour past the trigger, so a delivery that was merely late would show up as
    // well.
    pass(2 * 60 * 60 * 1000);
    QVERIFY(notices.isEmpty());
    QCOMPARE(Application::shared().iconBadgeNumber(), 0);
  }

  void aWakeAfterTheTriggerDeliversOnce() {
    allow();
    center->addRequest(meal("FirstMeal", 15, 0, 1));
    // Sunday at 9:00. The 15:00 triggers of the 14th, 15th and 16th have all been missed, yet they
    // must make one notice, not three.
    Clock::instance().setNow(QDateTime(QDate(2024, 3, 17), QTime(9, 0)));
    // Emitted by hand in place of a real wake; this is what tells the centre to compare its
    // requests with the changed clock.
    emit watch->woke();
    QVERIFY(notices.isEmpty());  // on the next turn of the loop
    TestEnvironment::advance(0);
    QCOMPARE(notices.size(), 1);
    // Only 10:00 on Sunday, before that day's trigger, so a second notice could only be a repeat
    // of the missed one.
    pass(60 * 60 * 1000);
    QCOMPARE(notices.size(), 1);
  }

  // The app in front: the delegate says how to show it, limited to what the
  // user allowed.
  void theForegroundAnswerDecides_data() {
    QTest::addColumn<PresentationOptions>("allowed");
    QTest::addColumn<PresentationOptions>("answer");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("badge");
    QTest::addColumn<PresentationOptions>("shownWith");
    const auto all = allNotificationOptions();
    const PresentationOptions alert(NotificationOption::Alert);
    // What counts is the answer cut down to what is allowed. The badge goes to the app icon and
    // not into a notice: "badge only" sets the icon to 5 and shows nothing, and "only alerts
    // allowed" shows a notice but leaves the icon at 0 because the badge falls away.
    QTest::newRow("everything") << all << all << true << 5 << all;
    QTest::newRow("not shown") << all << PresentationOptions() << false << 0 << PresentationOptions();
    QTest::newRow("alert only") << all << alert << true << 0 << alert;
    QTest::newRow("badge only") << all << PresentationOptions(NotificationOption::Badge) << false << 5
                                << PresentationOptions();
    QTest::newRow("only alerts allowed") << alert << all << true << 0 << alert;
  }
  void theForegroundAnswerDecides() {
    QFETCH(PresentationOptions, allowed);
    QFETCH(PresentationOptions, answer);
    QFETCH(bool, shown);
    QFETCH(int, badge);
    QFETCH(PresentationOptions, shownWith);
    LaunchDelegate app;
    Application::shared().setDelegate(&app);
    Application::shared().launch();
    // The delegate is asked only while the app is active, so the test is meaningless without this
    // state.
    QCOMPARE(Application::shared().state(), Application::State::Active);
    center->requestAuthorization(allowed, [](bool, const Error&) {});
    center->visiblePrompt()->answer(PermissionPrompt::Answer::Allow);
    TestEnvironment::advance(0);
    QCOMPARE(center->settings().authorizedOptions, allowed);
    RecordingDelegate delegate;
    delegate.options = answer;
    center->setDelegate(&delegate);
    center->addRequest(meal("FifthMeal", 15, 0, 5));
    pass(60 * 60 * 1000);
    // Asked exactly once in every row, even when its answer means that nothing appears.
    QCOMPARE(delegate.presented, QStringList{"FifthMeal"});
    QCOMPARE(notices.size(), shown ? 1 : 0);
    // Without a notice there are no options to compare, so `shownWith` is unused in the rows that
    // show nothing.
    if (shown) QCOMPARE(notices[0].options, shownWith);
    QCOMPARE(Application::shared().iconBadgeNumber(), badge);
  }

  void aForegroundAnswerCountsOnceWhenAndWhereverItComes() {
    LaunchDelegate app;
    Application::shared().setDelegate(&app);
    Application::shared().launch();
    allow();
    RecordingDelegate delegate;
    delegate.answerAtOnce = false;
    center->setDelegate(&delegate);
    center->addRequest(meal("FirstMeal", 15, 0, 1));
    pass(60 * 60 * 1000);
    QCOMPARE(delegate.presented.size(), 1);
    QVERIFY(notices.isEmpty());
    // Answered later, from a worker thread, twice: shown once, on this thread.
    QThread* mainThread = QThread::currentThread();
    QThread* shownOn = nullptr;
    // The direct connection runs the lambda on whichever thread emits the signal. The default kind
    // would queue it to this object's thread, and the check would pass even if the centre emitted
    // from the worker.
    connect(
        center.get(), &UserNotificationCenter::noticeInWindow, this, [&] { shownOn = QThread::currentThread(); },
        Qt::DirectConnection);
    std::thread worker([&] {
      delegate.kept(allNotificationOptions());
      delegate.kept(allNotificationOptions());
    });
    // Joined before anything is checked, so the delegate and the notices are not touched by two
    // threads at once. Both answers are by then waiting in the main thread's event queue.
    worker.join();
    QVERIFY(notices.isEmpty());
    // Delivers the queued answers without moving the manual clock, so no timer has a part in the
    // result.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(shownOn, mainThread);
    // A third answer, after the notice has been shown, must be dropped just like the second.
    delegate.kept(allNotificationOptions());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(notices.size(), 1);
  }

  void inTheBackgroundTheDelegateIsNotAsked() {
    allow();
    // Its options stay empty: had the centre asked it, nothing would be shown. The app is not
    // launched here, so it is not active and the notice appears on the user's permission alone.
    RecordingDelegate delegate;
    center->setDelegate(&delegate);
    center->addRequest(meal("FirstMeal", 15, 0, 1));
    pass(60 * 60 * 1000);
    QVERIFY(delegate.presented.isEmpty());
    QCOMPARE(notices.size(), 1);
  }

  void choosingANoticeReachesTheDelegate() {
    allow();
    RecordingDelegate delegate;
    center->setDelegate(&delegate);
    center->addRequest(meal("ThirdMeal", 15, 0, 3));
    pass(60 * 60 * 1000);
    QCOMPARE(notices.size(), 1);
    // Stands for a click on the in-window notice. The response reaches the delegate within this
    // call, with no turn of the loop needed.
    center->respondToNotice(notices[0].notification);
    QCOMPARE(delegate.responses.size(), 1);
    QCOMPARE(delegate.responses[0].notification.identifier(), QString("ThirdMeal"));
    // The default action means that the notice itself was chosen.
    QCOMPARE(delegate.responses[0].actionIdentifier, NotificationResponse::defaultActionIdentifier);
  }
};

// Supplies main() with an application object and runs each private slot as a test, with init() and
// cleanup() around each data row. The include after it is needed because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(TestUserNotifications)
#include "tst_usernotifications.moc"
