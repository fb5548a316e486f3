#include "AppDelegate.h"

#include <QCoreApplication>

#include "AppHandler.h"
#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "Core/Device.h"
#include "Core/NotificationCenter.h"
#include "NotificationNames.h"
#include "OpenHomeScreen.h"
#include "Progress.h"
#include "Screens/TabBarScreen.h"
#include "Screens/WindowGeometry.h"

AppDelegate::AppDelegate() {
  if (QCoreApplication::instance()) launchArguments = QCoreApplication::arguments().mid(1);
}

AppDelegate::~AppDelegate() {
  resignNotificationCenterDelegate();
  if (Application::shared().delegate() == this) Application::shared().setDelegate(nullptr);
  delete window_.data();
}

AppDelegate& AppDelegate::shared() {
  if (auto* delegate = dynamic_cast<AppDelegate*>(Application::shared().delegate())) return *delegate;
  static AppDelegate* standIn = nullptr;
  if (!standIn) standIn = new AppDelegate;
  return *standIn;
}

bool AppDelegate::didFinishLaunching() {
  setUpReminders();
  // A later start hands its quick action over here, as the desktop's
  // launcher runs the app again for each one.
  if (!hearsLaterStarts_) {
    hearsLaterStarts_ = true;
    QObject::connect(&Application::shared(), &Application::launchedAgain, &lifetime_,
                     [this](const QStringList& arguments) {
                       if (const auto item = QuickActions::fromArguments(arguments))
                         performActionForShortcutItem(*item);
                     });
  }
  // As on a phone, a quick action that started the app comes once the
  // launch has shown its first screen.
  if (const auto item = QuickActions::fromArguments(launchArguments))
    Clock::instance().async(&lifetime_, [this, item = *item] { performActionForShortcutItem(item); });
  // A stored plan opens the home tab bar after the pause: it is built and
  // drawn once off screen during the pause, and the award pictures of its
  // progress tab read and parsed, so the first frame after the pause does
  // not wait for them. The first window's screen never shows then, so the
  // launch's warm-up of it is dropped. Started at login, nothing shows, and
  // none of that is done.
  std::unique_ptr<TabBarScreen> home;
  if (AppHandler::shared().MealPlanCreated && !Application::shared().isLaunchingInBackground()) {
    const QSize size = window_ ? window_->size() : QSize();
    Clock::instance().duringNextSleep({});
    Clock::instance().duringNextSleep([&home, size] {
      home.reset(makeHomeScreen(kLaunchTab));
      if (!size.isEmpty()) home->prerender(size);
      Bundle::preloadImages(Progress::awardPictureNames());
    });
  }
  // The launch screen stays up for the pause.
  Clock::instance().sleep(kLaunchPauseMs);
  AppHandler& state = AppHandler::shared();
  if (!state.MealPlanCreated) return true;
  openHomeScreen(kLaunchTab, home.release());
  return true;
}

void AppDelegate::willResignActive() { Application::shared().setIconBadgeNumber(0); }

void AppDelegate::didEnterBackground() {
  Console::print(QStringLiteral("Background task Started"));
  // A task still open from an earlier visit to the background is ended
  // first, so at most one is ever open.
  if (backgroundTask != Application::InvalidTask) Application::shared().endBackgroundTask(backgroundTask);
  backgroundTask = Application::shared().beginBackgroundTask(QStringLiteral("TimerTask"), [this] {
    Application::shared().endBackgroundTask(backgroundTask);
    backgroundTask = Application::InvalidTask;
  });
}

void AppDelegate::willEnterForeground() {}

void AppDelegate::didBecomeActive() {
  Console::print(QStringLiteral("Background task Ended"));
  Application::shared().endBackgroundTask(backgroundTask);
  backgroundTask = Application::InvalidTask;
  NotificationCenter& center = NotificationCenter::defaultCenter();
  center.post(NotificationNames::updateAllCalendarDataName);
  center.post(NotificationNames::updateShadowName);
  center.post(NotificationNames::notificationAvailabilityName);
  center.post(NotificationNames::updateAwardsCollectionViewName);
}

bool AppDelegate::continueUserActivity(const QString&) { return true; }

void AppDelegate::performActionForShortcutItem(const QuickActions::ShortcutItem& item,
                                               const std::function<void(bool)>& completion) {
  const bool handled = handleQuickAction(item);
  if (completion) completion(handled);
}

bool AppDelegate::handleQuickAction(const QuickActions::ShortcutItem& item) {
  AppHandler& state = AppHandler::shared();
  if (state.MealPlanCreated != QStringLiteral("Yes")) {
    Console::print(QStringLiteral("No Haptic Touch. Create Meal Plan first"));
    return false;
  }
  const std::optional<int> tab = QuickActions::tab(item.type, Device::idiom());
  if (!tab) {
    Console::print(QStringLiteral("Nothing Pressed"));
    return false;
  }
  openHomeScreen(*tab);
  return true;
}

void AppDelegate::setWindow(Window* window) {
  if (window == window_) return;
  Window* old = window_;
  window_ = window;
  if (old) {
    // The new home tab bar opens where the user had the window, at its size.
    if (window && old->isVisible()) WindowGeometry::takeOver(window, old);
    old->hide();
    old->deleteLater();
  }
}
