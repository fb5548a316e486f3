// The app's answers to its lifecycle: the launch and its first screen, the
// badge cleared on leaving, a background task kept while in the background,
// and the app-wide posts on every return to the active state.
#pragma once

#include <QPointer>

#include "Core/Application.h"
#include "Screens/Window.h"

class AppDelegate : public ApplicationDelegate {
 public:
  static constexpr int kLaunchPauseMs = 1000;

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

  Window* window() const override { return window_; }
  void setWindow(Window* window) override;

  Application::TaskId backgroundTask = Application::InvalidTask;

 private:
  QPointer<Window> window_;
};
