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
#include "NotificationNames.h"
#include "Core/SettingsStore.h"
#include "Screens/TabBarScreen.h"
#include "TestEnvironment.h"

class TestAppDelegate : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  std::unique_ptr<AppDelegate> delegate;
  std::unique_ptr<QObject> listener;
  QStringList posts;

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
    Application::shared().setDelegate(delegate.get());
    listen();
    Application::shared().launch();
  }

  static void storePlan(const QString& text) {
    SettingsStore::standard().setString("MealPlanCreated", text);
    SettingsStore::standard().synchronize();
  }

  const QStringList fourPosts{"UpdateAllCalendarData", "UpdateShadow", "NotificationAvailability",
                              "UpdateAwardsCollectionView"};

 private slots:
  void init() {
    env = std::make_unique<TestEnvironment>();
    posts.clear();
  }
  void cleanup() {
    listener.reset();
    delegate.reset();
    env.reset();
  }

  void newUserStartsOnTheInitialScreen() {
    const QDateTime before = Clock::instance().now();
    launch();
    QCOMPARE(before.msecsTo(Clock::instance().now()), AppDelegate::kLaunchPauseMs);
    Window* window = delegate->window();
    QVERIFY(window && window->isVisible());
    QCOMPARE(Window::keyWindow(), window);
    QVERIFY(!qobject_cast<TabBarScreen*>(window->rootScreen()));
    QVERIFY(window->rootScreen()->isViewLoaded());
    QCOMPARE(Application::shared().state(), Application::State::Active);
    QCOMPARE(Console::captured(), QStringList{"Background task Ended"});
    QCOMPARE(posts, fourPosts);
  }

  void storedPlanOfAnyTextOpensTheHomeTabBarAtTab2_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("tablet");
    QTest::newRow("Yes") << "Yes" << false;
    QTest::newRow("empty text") << "" << false;
    QTest::newRow("No") << "No" << false;
    QTest::newRow("tablet") << "Yes" << true;
  }

  void storedPlanOfAnyTextOpensTheHomeTabBarAtTab2() {
    QFETCH(QString, stored);
    QFETCH(bool, tablet);
    Device::setIdiom(tablet ? Device::Idiom::Tablet : Device::Idiom::Phone);
    storePlan(stored);
    launch();
    auto* home = qobject_cast<TabBarScreen*>(delegate->window()->rootScreen());
    QVERIFY(home);
    QCOMPARE(home->selectedIndex(), 2);
    QCOMPARE(home->count(), 5);
    QCOMPARE(home->modalTransitionStyle(), Screen::TransitionStyle::CrossDissolve);
    QCOMPARE(home->modalPresentationStyle(), Screen::PresentationStyle::OverFullScreen);
    QCOMPARE(delegate->window()->size(), Device::screenSize());
    QVERIFY(delegate->window()->isVisible());
    QCOMPARE(posts, fourPosts);
    // The one built during the launch pause is the one shown; none is left over.
    int homes = 0;
    for (QWidget* widget : QApplication::allWidgets()) homes += qobject_cast<TabBarScreen*>(widget) ? 1 : 0;
    QCOMPARE(homes, 1);
    QVERIFY(home->selectedScreen()->isViewLoaded());
  }

  void backgroundExpiryThenActive() {
    launch();
    posts.clear();
    Console::takeCaptured();
    Console::startCapture();
    Application::shared().enterBackground();
    QCOMPARE(Application::shared().openBackgroundTasks(), QStringList{"TimerTask"});
    QVERIFY(delegate->backgroundTask != Application::InvalidTask);
    Application::shared().expireBackgroundTasks();
    QCOMPARE(delegate->backgroundTask, Application::InvalidTask);
    QVERIFY(Application::shared().openBackgroundTasks().isEmpty());
    Application::shared().becomeActive();
    QCOMPARE(Console::captured(), (QStringList{"Background task Started", "Background task Ended"}));
    QCOMPARE(posts, fourPosts);
  }

  void backgroundTimeRunsOutOnTheClock() {
    launch();
    Application::shared().enterBackground();
    Clock::instance().advance(Application::kBackgroundTimeMs);
    QCOMPARE(delegate->backgroundTask, Application::InvalidTask);
    QVERIFY(Application::shared().openBackgroundTasks().isEmpty());
  }

  void activeAgainEndsTheOpenTask() {
    launch();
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
    QObject saver;
    bool saved = false;
    NotificationCenter::defaultCenter().addObserver(Application::didEnterBackgroundNotification, &saver,
                                                    [&] { saved = true; });
    delegate->window()->close();
    QVERIFY(saved);  // what screens save on entering the background is saved
    QCOMPARE(Application::shared().iconBadgeNumber(), 0);
    QCOMPARE(Application::shared().state(), Application::State::Background);
    QCOMPARE(Console::captured(), QStringList{"Background task Started"});
  }

  void continuedActivityIsAccepted() {
    AppDelegate d;
    QVERIFY(d.continueUserActivity("anything"));
  }
};

QTEST_MAIN(TestAppDelegate)
#include "tst_appdelegate.moc"
