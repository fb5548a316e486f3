// The app delegate's answers on reminders: it answers for the notification
// centre from the launch on, shows every notification in front with badge,
// sound and alert, opens a new meal-time screen as the window's root on any
// response (a desktop click, the older action entry, a tap on the in-window
// notice), and keeps the app in the background on closing while reminders
// wait.
#include <QFile>
#include <QtTest>

#include "AppDelegate.h"
#include "Banners/FloatingBanner.h"
#include "Core/Application.h"
#include "Core/Console.h"
#include "Core/SettingsStore.h"
#include "Desktop/BackgroundPresence.h"
#include "Desktop/UserNotificationCenter.h"
#include "Eat.h"
#include "Screens/TabBarScreen.h"
#include "QuitWatch.h"
#include "TestEnvironment.h"

namespace {
// Only the identifier and badge vary between tests. The title stays fixed, so the in-window notice
// can be recognised by "Meal time".
NotificationRequest meal(const QString& identifier, int badge) {
  return {identifier, {"Meal time", "Eat", NotificationContent::Sound::Default, badge}, DailyTrigger(7, 30)};
}
DeliveredNotification delivered(const QString& identifier, int badge) {
  return {meal(identifier, badge), QDateTime(QDate(2024, 3, 14), QTime(7, 30))};
}
UserNotificationCenter& center() { return UserNotificationCenter::current(); }

}  // namespace

class TestReminderResponses : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // Declared after env, so even without cleanup() the delegate is destroyed first, while the
  // environment it was launched in still exists.
  std::unique_ptr<AppDelegate> delegate;

  // The plan has to be stored before the launch, because the launch reads it to choose the first
  // root. With a plan that root is the tab bar the response test starts from.
  void launchWithPlan() {
    SettingsStore::standard().setString("MealPlanCreated", QString("Yes"));
    SettingsStore::standard().synchronize();
    delegate = std::make_unique<AppDelegate>();
    Application::shared().setDelegate(delegate.get());
    Application::shared().launch();
    TestEnvironment::advance(0);
  }
  QString autostartPath() const { return env->configDir() + "/autostart/vexor.desktop"; }

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  // The order matters: the delegate goes while its environment is still there.
  void cleanup() {
    delegate.reset();
    env.reset();
  }

  void theDelegateAnswersForTheCentreFromTheLaunchOn() {
    QCOMPARE(center().delegate(), nullptr);
    launchWithPlan();
    QCOMPARE(center().delegate(), static_cast<UserNotificationCenterDelegate*>(delegate.get()));
    // Destroying the delegate must also clear the centre's pointer to it. Otherwise the centre
    // would call a dead object on the next notification.
    delegate.reset();
    QCOMPARE(center().delegate(), nullptr);
  }

  void everyNotificationInFrontShowsWithBadgeSoundAndAlert_data() {
    QTest::addColumn<QString>("identifier");
    QTest::newRow("a meal") << "ThirdMeal";
    QTest::newRow("anything else") << "Unrelated";
  }
  void everyNotificationInFrontShowsWithBadgeSoundAndAlert() {
    QFETCH(QString, identifier);
    AppDelegate d;
    std::optional<PresentationOptions> answer;
    d.willPresent(center(), delivered(identifier, 3), [&](PresentationOptions o) { answer = o; });
    QVERIFY(answer);  // at once
    // Seven is 1 + 2 + 4, so the answer must carry badge, sound and alert together, whatever the
    // identifier. An answer lacking one of them gives a smaller number.
    QCOMPARE(int(*answer), 7);
  }

  void aResponseMakesANewMealTimeScreenTheRoot_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("desktop click") << 0;
    QTest::newRow("older action entry") << 1;
    QTest::newRow("in-window notice") << 2;
  }
  void aResponseMakesANewMealTimeScreenTheRoot() {
    QFETCH(int, way);
    launchWithPlan();
    // A QPointer turns null when its object is destroyed, so the later comparison also proves that
    // the window survived the change of root.
    QPointer<Window> window = delegate->window();
    QVERIFY(qobject_cast<TabBarScreen*>(window->rootScreen()));
    QPointer<Screen> home = window->rootScreen();

    QList<Screen*> rootsAtCompletion;
    // Delivers one response by the way under test. It runs twice: first with the tab bar as root,
    // then with a meal-time screen already there, which must be replaced and not reused.
    const auto respond = [&] {
      // Records the root at the moment the completion runs, which shows whether it was called
      // before or after the swap.
      const auto completion = [&] { rootsAtCompletion << window->rootScreen(); };
      if (way == 0) {
        delegate->didReceiveResponse(center(), {delivered("FirstMeal", 1), "some-action"}, completion);
      } else if (way == 1) {
        delegate->handleActionWithIdentifier("anything", {}, {}, completion);
      } else {
        // This way takes no completion handler, so rootsAtCompletion stays empty. Time is advanced
        // once for the banner to appear and again after the tap for the response to arrive.
        emit center().noticeInWindow(delivered("FirstMeal", 1), allNotificationOptions());
        TestEnvironment::advance(1000);
        FloatingBanner* banner = window->findChild<FloatingBanner*>();
        QVERIFY(banner);
        QCOMPARE(banner->title(), QString("Meal time"));
        banner->tap();
        TestEnvironment::advance(1000);
      }
    };
    respond();
    auto* first = qobject_cast<Eat*>(window->rootScreen());
    QVERIFY(first);
    QCOMPARE(delegate->window(), window.data());  // the same window, a new root
    QVERIFY(window->isVisible());
    // The old root need not be gone as soon as it is replaced, so pending work gets a turn before
    // its pointer is expected to be null.
    TestEnvironment::advance(0);
    QVERIFY(!home);  // the tab bar and its tabs are given up
    // If the first screen has been destroyed by the time of the comparison, this reads null and
    // still differs from the new root. A raw pointer could match a new screen allocated at the
    // same address.
    QPointer<Eat> firstMealTime(first);
    respond();
    QVERIFY(qobject_cast<Eat*>(window->rootScreen()));
    QVERIFY(window->rootScreen() != firstMealTime.data());
    if (way != 2) {
      QCOMPARE(rootsAtCompletion.size(), 2);
      QCOMPARE(rootsAtCompletion[1], window->rootScreen());  // called once the new root is in
    }
  }

  void withoutAWindowNothingShowsButTheCompletionRuns() {
    // This delegate is never launched, so it has no window to put a screen in. The caller still
    // waits for its completion, which therefore has to run.
    AppDelegate d;
    bool completed = false;
    d.didReceiveResponse(center(), {delivered("FirstMeal", 1)}, [&] { completed = true; });
    QVERIFY(completed);
    QCOMPARE(d.window(), nullptr);
  }

  void closingKeepsTheAppOnlyWhileRemindersWait_data() {
    QTest::addColumn<bool>("pending");
    QTest::newRow("reminders pending") << true;
    QTest::newRow("nothing pending") << false;
  }
  void closingKeepsTheAppOnlyWhileRemindersWait() {
    QFETCH(bool, pending);
    QuitWatch watch;
    launchWithPlan();
    // The request must be in place before the window closes, since closing is when the app decides
    // between staying and quitting.
    if (pending) center().addRequest(meal("FirstMeal", 1));
    TestEnvironment::advance(0);
    // A pending reminder alone writes no autostart entry; the entry appears only once the window
    // is closed.
    QVERIFY(!QFile::exists(autostartPath()));
    // Discards quits and console output from the launch, so the checks below count only what
    // closing causes.
    watch.take();
    Console::takeCaptured();
    Console::startCapture();
    delegate->window()->close();
    QCOMPARE(Application::shared().state(), Application::State::Background);
    QCOMPARE(Console::captured(), QStringList{"Background task Started"});
    // With a reminder pending, closing asks for no quit and leaves the autostart entry. With none
    // it asks for exactly one quit and leaves no entry.
    QCOMPARE(watch.take(), pending ? 0 : 1);
    QCOMPARE(QFile::exists(autostartPath()), pending);
    if (!pending) return;
    QFile entry(autostartPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    // The leading space and the newline make sure that --background is a whole argument and the
    // last one on its line.
    QVERIFY(entry.readAll().contains(" --background\n"));

    // A reminder clicked meanwhile brings the window back at the meal-time screen.
    center().respondToNotice(delivered("FirstMeal", 1));
    TestEnvironment::advance(0);
    QVERIFY(delegate->window()->isVisible());
    QVERIFY(qobject_cast<Eat*>(delegate->window()->rootScreen()));
    QCOMPARE(Application::shared().state(), Application::State::Active);
    QVERIFY(!Application::shared().backgroundPresence()->isTrayShown());

    // With the reminders gone, the next visit to the background removes the entry.
    center().removeAllPendingRequests();
    // The entry is brought up to date on entering the background, so the check follows that step
    // and not the removal of the requests.
    Application::shared().enterBackground();
    QVERIFY(!QFile::exists(autostartPath()));
  }
};

QTEST_MAIN(TestReminderResponses)
#include "tst_reminderresponses.moc"
