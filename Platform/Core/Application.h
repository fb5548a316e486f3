// The running app: its launch sequence, the lifecycle its delegate hears
// (active, inactive, background) mapped from the desktop window and from
// every way the desktop ends a process, one instance per user, the app-icon
// badge and background tasks.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

class BackgroundPresence;
class ClockTimer;
class SingleInstance;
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
  // In the background (started at login) nothing shows: the app goes
  // straight to the background, or ends when nothing keeps it there.
  void launch(bool inBackground = false);
  // True while a launch in the background runs, so the delegate's launch
  // can leave out what only a shown window needs.
  bool isLaunchingInBackground() const { return launchingInBackground_; }
  State state() const { return state_; }

  // Lifecycle steps; the desktop's window events call these.
  void becomeActive();
  void resignActive();
  void enterBackground();
  void enterForeground();
  void windowMinimized();
  void windowRestored();
  // The last window closes: resign active, enter the background, then quit;
  // or, while the background presence is wanted, stay in the background.
  void lastWindowClosing();

  // While stayInBackground() says so, closing the window leaves the app
  // running in the background with presence's tray icon, and presence starts
  // it at login; the start at login follows stayInBackground() at each
  // launch and each move to the background. presence is not taken over.
  void setBackgroundPresence(BackgroundPresence* presence, std::function<bool()> stayInBackground);
  BackgroundPresence* backgroundPresence() const;
  // The desktop ends the app (a signal, the session): the same way out as
  // closing the last window.
  void terminate();
  // The session is about to end and asks the app to keep its data: resign
  // active and enter the background. The session manager quits the app
  // afterwards, or cancels and the app comes back when activated.
  void sessionEnding();
  // A later start of the app: the window comes back from the background or
  // from behind other windows, and the app becomes active.
  void bringToFront();

  // One instance per user. Called once the application object exists and
  // before the launch, with the process's command line (program first): the
  // first start goes on (nothing returned); a later start hands its
  // arguments to the running one, which emits launchedAgain, and gets the
  // status to exit with.
  std::optional<int> claimSingleInstance(const QStringList& commandLine);
  // SIGTERM, SIGINT, SIGHUP, the end of the desktop session and any other
  // quit pass through resign active and enter the background first, as a
  // phone passes every app before it ends it.
  void handleTermination();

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

 signals:
  // A later start's command line, without the program, after the window
  // came to the front. Options nobody knows are for the receiver to ignore.
  void launchedAgain(const QStringList& arguments);

 private:
  Application();
  void onApplicationStateChanged(Qt::ApplicationState state);
  void quitting();
  bool staysInBackground() const;
  void updateStartAtLogin();

  struct Task {
    QString name;
    std::function<void()> expiration;
    ClockTimer* timer;
  };
  ApplicationDelegate* delegate_ = nullptr;
  State state_ = State::NotRunning;
  bool minimized_ = false;
  bool launchingInBackground_ = false;
  int badge_ = 0;
  TaskId nextTask_ = 1;
  std::map<TaskId, Task> tasks_;
  QPointer<SingleInstance> instance_;
  QPointer<BackgroundPresence> presence_;
  std::function<bool()> staysInBackground_;
};
