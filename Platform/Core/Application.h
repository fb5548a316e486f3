// The running app: its launch sequence, the lifecycle its delegate hears
// (active, inactive, background) mapped from the desktop window, the
// app-icon badge and background tasks.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>

class ClockTimer;
class Window;

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual bool didFinishLaunching() = 0;
  virtual void willResignActive() {}
  virtual void didEnterBackground() {}
  virtual void willEnterForeground() {}
  virtual void didBecomeActive() {}
  virtual Window* window() const = 0;
  // Takes the window over; the previous one is given up.
  virtual void setWindow(Window* window) = 0;
};

class Application : public QObject {
  Q_OBJECT
 public:
  enum class State { NotRunning, Inactive, Active, Background };
  using TaskId = quint64;
  static constexpr TaskId InvalidTask = 0;
  // How long a task may run in the background before it expires.
  static constexpr int kBackgroundTimeMs = 30'000;

  static Application& shared();

  // Posted on the default notification centre right after the delegate
  // heard of the move, as a phone's application object does.
  static inline const QString didEnterBackgroundNotification = QStringLiteral("ApplicationDidEnterBackground");
  static inline const QString willEnterForegroundNotification = QStringLiteral("ApplicationWillEnterForeground");

  void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }
  ApplicationDelegate* delegate() const { return delegate_; }

  // Shows the launch screen, makes the main storyboard's window, runs the
  // delegate's launch, shows its window and activates the app once, as a
  // phone does even when no window manager ever activates the window.
  void launch();
  State state() const { return state_; }

  // Lifecycle steps; the desktop's window events call these.
  void becomeActive();
  void resignActive();
  void enterBackground();
  void enterForeground();
  void windowMinimized();
  void windowRestored();
  // The last window closes: resign active, enter the background, then quit.
  void lastWindowClosing();

  int iconBadgeNumber() const { return badge_; }
  void setIconBadgeNumber(int number);

  TaskId beginBackgroundTask(const QString& name, std::function<void()> expirationHandler);
  void endBackgroundTask(TaskId task);
  // What the system does when background time runs out: every open task's
  // expiration handler runs.
  void expireBackgroundTasks();
  QStringList openBackgroundTasks() const;

  // Back to a freshly started process (tests).
  void reset();

 private:
  Application();
  void onApplicationStateChanged(Qt::ApplicationState state);

  struct Task {
    QString name;
    std::function<void()> expiration;
    ClockTimer* timer;
  };
  ApplicationDelegate* delegate_ = nullptr;
  State state_ = State::NotRunning;
  bool minimized_ = false;
  int badge_ = 0;
  TaskId nextTask_ = 1;
  std::map<TaskId, Task> tasks_;
};
