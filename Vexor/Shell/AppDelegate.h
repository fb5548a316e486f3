// The app's answers to its lifecycle: the launch and its first screen, the
// badge cleared on leaving, a background task kept while in the background,
// and the app-wide posts on every return to the active state; and its
// answers to quick actions, at launch or handed over by a later start.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "Core/Application.h"
#include "Desktop/UserNotificationCenterDelegate.h"
#include "QuickActions.h"
#include "Screens/Window.h"

class AppDelegate : public ApplicationDelegate, public UserNotificationCenterDelegate {
 public:
  static constexpr int kLaunchPauseMs = 1000;
  // The home tab bar's tab after a launch with a stored plan.
  static constexpr int kLaunchTab = 2;

  AppDelegate();
  ~AppDelegate() override;

  // The delegate of the running app; one is made on first use when none is
  // installed (screens tested on their own).
  static AppDelegate& shared();

  bool didFinishLaunching() override;
  void willResignActive() override;
  void didEnterBackground() override;
  void willEnterForeground() override;
  void didBecomeActive() override;
  // Any activity handed over is accepted and not looked at.
  bool continueUserActivity(const QString& activityType);

  // A quick action chosen on the desktop. The completion hears whether it
  // was handled (a new home tab bar opened) before this returns.
  void performActionForShortcutItem(const QuickActions::ShortcutItem& item,
                                    const std::function<void(bool)>& completion = {});
  // Without a plan ("Yes") or for a type outside the table, refuses with a
  // console line and leaves the window alone; otherwise opens the home tab
  // bar at the action's tab in a new window. Returns whether it did.
  bool handleQuickAction(const QuickActions::ShortcutItem& item);

  // The command line the app started with, program excluded; a quick action
  // on it is handled once the launch is over.
  QStringList launchArguments;

  // Reminders (AppDelegateNotifications.cpp). At launch the delegate becomes
  // the notification centre's delegate, shows the centre's in-window notices
  // as banners, and keeps the app in the background while reminders are
  // pending.
  void setUpReminders();
  // Every notification that arrives while the app is in front is shown
  // with badge, sound and alert.
  void willPresent(UserNotificationCenter& center, const DeliveredNotification& notification,
                   std::function<void(PresentationOptions)> completion) override;
  // Any response opens a new meal-time screen as the window's root.
  void didReceiveResponse(UserNotificationCenter& center, const NotificationResponse& response,
                          std::function<void()> completion) override;
  // The older entry for an action on a remote notification: the same.
  void handleActionWithIdentifier(const QString& identifier, const QVariantMap& notification,
                                  const QVariantMap& responseInfo, const std::function<void()>& completion);

  Window* window() const override { return window_; }
  void setWindow(Window* window) override;

  Application::TaskId backgroundTask = Application::InvalidTask;

 private:
  QPointer<Window> window_;
  // The centre this delegate answers for, so it can step down when it goes.
  QPointer<UserNotificationCenter> notificationCenter_;
  void openMealTimeScreen();
  void resignNotificationCenterDelegate();
  // Ties the delegate's connections and queued blocks to its lifetime.
  QObject lifetime_;
  bool hearsLaterStarts_ = false;
};
