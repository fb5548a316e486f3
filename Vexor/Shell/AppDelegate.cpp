#include "AppDelegate.h"

#include "AppHandler.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "Core/NotificationCenter.h"
#include "NotificationNames.h"
#include "OpenHomeScreen.h"
#include "Screens/WindowGeometry.h"

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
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
  // The launch screen stays up for the pause.
  Clock::instance().sleep(kLaunchPauseMs);
  AppHandler& state = AppHandler::shared();
  if (!state.MealPlanCreated) return true;
  openHomeScreen(2);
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
