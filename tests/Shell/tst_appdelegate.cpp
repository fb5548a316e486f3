// Start-up and lifecycle of the whole app, offscreen: a new user and a
// stored plan, the first activation's posts, background time and its
// expiry, the badge, and closing the window.
#include <QtTest>

#include "AppDelegate.h"
#include "AppHandler.h"
#include "Core/Application.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "Core/Device.h"
#include "Core/NotificationCenter.h"
#include "Core/SettingsStore.h"
#include "Desktop/UserNotificationCenter.h"
#include "NotificationNames.h"
#include "QuitWatch.h"
#include "Screens/TabBarScreen.h"
#include "TestEnvironment.h"

// Drives the delegate through Application's launch, background and activation calls, then checks
// the window, the posted names, the console lines, the badge and the background task. The launch
// helper registers the delegate and the observers before it launches, since the first activation
// already posts. Time comes from the shared Clock, which lets the tests compare durations exactly
// and run out background time without waiting.
class TestAppDelegate : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  // Application is given only a plain pointer, so this owner has to keep the delegate alive while
  // the application calls it.
  std::unique_ptr<AppDelegate> delegate;
  // The context object of the observers, replaced on each call of listen.
  std::unique_ptr<QObject> listener;
  QStringList posts;

  // Five names are observed although a normal activation posts four. The fifth, for the progress
  // labels, is there so that an unwanted post of it breaks the comparison.
  void listen() {
    listener = std::make_unique<QObject>();
    for (const QString& name : {NotificationNames::updateAllCalendarDataName, NotificationNames::updateShadowName,
                                NotificationNames::notificationAvailabilityName,
                                NotificationNames::updateAwardsCollectionViewName,
                                NotificationNames::updateProgressLabelsName})
      NotificationCenter::defaultCenter().addObserver(name, listener.get(), [this, name] { posts << name; });
  }

  void launch() {
    delegate = std::make_unique<AppDelegate>();
    // The delegate has to be known and the listener in place before launch() runs; a later
    // observer would miss the posts of the first activation.
    Application::shared().setDelegate(delegate.get());
    listen();
    Application::shared().launch();
  }

  // Synchronized at once so that the plan is in the store before the launch looks for it.
  static void storePlan(const QString& text) {
    SettingsStore::standard().setString("MealPlanCreated", text);
    SettingsStore::standard().synchronize();
  }

  // Spelled out rather than taken from NotificationNames, so a changed constant is noticed. The
  // order is part of the expectation.
  const QStringList fourPosts{"UpdateAllCalendarData", "UpdateShadow", "NotificationAvailability",
                              "UpdateAwardsCollectionView"};

 private slots:
  void init() {
    env = std::make_unique<TestEnvironment>();
    // Qt Test uses one object for all test functions, so names left by the previous test would
    // otherwise be counted here.
    posts.clear();
  }
  void cleanup() {
    // Taken down in reverse order of creation: the observers first, then the delegate, and the
    // environment they ran in last.
    listener.reset();
    delegate.reset();
    env.reset();
  }

  void newUserStartsOnTheInitialScreen() {
    const QDateTime before = Clock::instance().now();
    launch();
    // The launch pause moves the test clock instead of really waiting, so the elapsed time can be
    // compared for equality.
    QCOMPARE(before.msecsTo(Clock::instance().now()), AppDelegate::kLaunchPauseMs);
    Window* window = delegate->window();
    QVERIFY(window && window->isVisible());
    QCOMPARE(Window::keyWindow(), window);
    QVERIFY(!qobject_cast<TabBarScreen*>(window->rootScreen()));
    QVERIFY(window->rootScreen()->isViewLoaded());
    QCOMPARE(Application::shared().state(), Application::State::Active);
    // The first activation writes the Ended line even though no background task was started.
    QCOMPARE(Console::captured(), QStringList{"Background task Ended"});
    QCOMPARE(posts, fourPosts);
  }

  void storedPlanOfAnyTextOpensTheHomeTabBarAtTab2_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("tablet");
    // What counts is that the key exists, not what it says: a stored "No" and even an empty text
    // open the home tabs.
    QTest::newRow("Yes") << "Yes" << false;
    QTest::newRow("empty text") << "" << false;
    QTest::newRow("No") << "No" << false;
    QTest::newRow("tablet") << "Yes" << true;
  }

  void storedPlanOfAnyTextOpensTheHomeTabBarAtTab2() {
    QFETCH(QString, stored);
    QFETCH(bool, tablet);
    // Set for both idioms before the launch, because the window takes its size from the device's
    // screen.
    Device::setIdiom(tablet ? Device::Idiom::Tablet : Device::Idiom::Phone);
    storePlan(stored);
    launch();
    auto* home = qobject_cast<TabBarScreen*>(delegate->window()->rootScreen());
    QVERIFY(home);
    // Indexes start at zero, so this is the middle one of the five tabs.
    QCOMPARE(home->selectedIndex(), 2);
    QCOMPARE(home->count(), 5);
    QCOMPARE(home->modalTransitionStyle(), Screen::TransitionStyle::CrossDissolve);
    QCOMPARE(home->modalPresentationStyle(), Screen::PresentationStyle::OverFullScreen);
    QCOMPARE(delegate->window()->size(), Device::screenSize());
    QVERIFY(delegate->window()->isVisible());
    QCOMPARE(posts, fourPosts);
    // The one built during the launch pause is the one shown; none is left over.
    int homes = 0;
    // allWidgets also lists hidden widgets and those without a parent, so a second tab bar left
    // behind by the warm-up would be found.
    for (QWidget* widget : QApplication::allWidgets()) homes += qobject_cast<TabBarScreen*>(widget) ? 1 : 0;
    QCOMPARE(homes, 1);
    QVERIFY(home->selectedScreen()->isViewLoaded());
  }

  // Started at login nothing is drawn, with or without a plan: no launch
  // screen, no warm-up of a screen off screen.
  void aLaunchAtLoginDrawsNothing_data() {
    QTest::addColumn<bool>("planStored");
    QTest::newRow("new user") << false;
    QTest::newRow("stored plan") << true;
  }

  void aLaunchAtLoginDrawsNothing() {
    QFETCH(bool, planStored);
    if (planStored) storePlan("Yes");
    // Installed on the application, the filter sees the events of every widget. Returning false
    // lets each event continue, so counting does not change what would be drawn.
    struct PaintCount : QObject {
      int paints = 0;
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
      }
    } count;
    // Created before the launch so that a request to quit during it is noticed; the count must
    // still be zero afterwards.
    QuitWatch quits;
    qApp->installEventFilter(&count);
    // The launch helper is not used, because the reminder has to be pending first and the launch
    // needs its at-login argument.
    delegate = std::make_unique<AppDelegate>();
    Application::shared().setDelegate(delegate.get());
    // A pending reminder keeps it running in the background.
    UserNotificationCenter::current().addRequest(
        {"FirstMeal", {"Meal time", "Eat", NotificationContent::Sound::Default, 1}, DailyTrigger(7, 30)});
    Application::shared().launch(true);
    // Delivers paint events still waiting in the queue, which would otherwise go uncounted.
    QCoreApplication::processEvents();
    // Removed before the window is brought to the front, since drawing is expected from then on.
    qApp->removeEventFilter(&count);
    QCOMPARE(count.paints, 0);
    QCOMPARE(Application::shared().state(), Application::State::Background);
    auto* home = qobject_cast<TabBarScreen*>(delegate->window()->rootScreen());
    // The root screen is already chosen by the stored plan, even though nothing is shown.
    QCOMPARE(home != nullptr, planStored);
    QVERIFY(!delegate->window()->isVisible());
    QCOMPARE(quits.take(), 0);
    // The user's later start shows the window the launch made.
    Application::shared().bringToFront();
    QVERIFY(delegate->window()->isVisible());
    QCOMPARE(Window::keyWindow(), delegate->window());
    QVERIFY(delegate->window()->rootScreen()->isViewLoaded());
    if (home) QCOMPARE(home->selectedIndex(), AppDelegate::kLaunchTab);
    QCOMPARE(Application::shared().state(), Application::State::Active);
  }

  void backgroundExpiryThenActive() {
    launch();
    // Forgets the posts and console lines of the launch, so that only the background round trip is
    // compared below.
    posts.clear();
    Console::takeCaptured();
    Console::startCapture();
    Application::shared().enterBackground();
    QCOMPARE(Application::shared().openBackgroundTasks(), QStringList{"TimerTask"});
    QVERIFY(delegate->backgroundTask != Application::InvalidTask);
    // Expiry must both end the task and reset the delegate's id, so that a task that has ended is
    // not taken for an open one.
    Application::shared().expireBackgroundTasks();
    QCOMPARE(delegate->backgroundTask, Application::InvalidTask);
    QVERIFY(Application::shared().openBackgroundTasks().isEmpty());
    Application::shared().becomeActive();
    // Expiry and the later activation together leave a single Ended line.
    QCOMPARE(Console::captured(), (QStringList{"Background task Started", "Background task Ended"}));
    QCOMPARE(posts, fourPosts);
  }

  void backgroundTimeRunsOutOnTheClock() {
    launch();
    Application::shared().enterBackground();
    // Reaches the same end as the explicit expiry above, but by letting the whole allowance pass
    // on the clock.
    Clock::instance().advance(Application::kBackgroundTimeMs);
    QCOMPARE(delegate->backgroundTask, Application::InvalidTask);
    QVERIFY(Application::shared().openBackgroundTasks().isEmpty());
  }

  void activeAgainEndsTheOpenTask() {
    launch();
    // Goes in through the window's events rather than enterBackground, and returns before the
    // allowance is used up, so it is the activation that ends the task.
    Application::shared().windowMinimized();
    QCOMPARE(Application::shared().state(), Application::State::Background);
    Application::shared().windowRestored();
    QCOMPARE(Application::shared().state(), Application::State::Active);
    QVERIFY(Application::shared().openBackgroundTasks().isEmpty());
    QCOMPARE(delegate->backgroundTask, Application::InvalidTask);
  }

  void resigningClearsTheBadge() {
    launch();
    Application::shared().setIconBadgeNumber(5);
    Application::shared().resignActive();
    QCOMPARE(Application::shared().iconBadgeNumber(), 0);
  }

  void closingTheWindowResignsAndEntersTheBackgroundFirst() {
    launch();
    Console::takeCaptured();
    Console::startCapture();
    Application::shared().setIconBadgeNumber(3);
    // Gives the observer a context whose life ends with this test, like the flag that the lambda
    // captures by reference.
    QObject saver;
    bool saved = false;
    NotificationCenter::defaultCenter().addObserver(Application::didEnterBackgroundNotification, &saver,
                                                    [&] { saved = true; });
    delegate->window()->close();
    QVERIFY(saved);  // what screens save on entering the background is saved
    QCOMPARE(Application::shared().iconBadgeNumber(), 0);
    QCOMPARE(Application::shared().state(), Application::State::Background);
    // No Ended line follows, so closing the window leaves the background task open.
    QCOMPARE(Console::captured(), QStringList{"Background task Started"});
  }

  void continuedActivityIsAccepted() {
    // A delegate of its own, never launched: accepting an activity does not depend on a window or
    // a stored plan.
    AppDelegate d;
    QVERIFY(d.continueUserActivity("anything"));
  }
};

QTEST_MAIN(TestAppDelegate)
#include "tst_appdelegate.moc"
