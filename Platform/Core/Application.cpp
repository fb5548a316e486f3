#include "Core/Application.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QVariantMap>
#include <optional>
#include <thread>

#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Core/Device.h"
#include "Core/NotificationCenter.h"
#include "Desktop/BackgroundPresence.h"
#include "Desktop/SingleInstance.h"
#include "Desktop/TerminationSignals.h"
#include "Screens/LaunchScreen.h"
#include "Screens/Screen.h"
#include "Screens/Storyboard.h"
#include "Screens/Window.h"

Application& Application::shared() {
  static Application* app = new Application;
  return *app;
}

Application::Application() {
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(gui, &QGuiApplication::applicationStateChanged, this, &Application::onApplicationStateChanged);
    gui->setQuitOnLastWindowClosed(false);
  }
}

void Application::launch(bool inBackground) {
  if (!delegate_) qFatal("Application: launch without a delegate");
  // Started at login nothing shows, so the launch screen is not even drawn.
  std::optional<LaunchScreen> launchScreen;
  if (!inBackground) {
    launchScreen.emplace();
    launchScreen->showAndPaint();
  }

  const QString main = Device::isPhone() ? QStringLiteral("Main") : QStringLiteral("iPad");
  auto* window = new Window;
  window->setRootScreen(Storyboard::named(main).instantiateInitial());
  delegate_->setWindow(window);
  state_ = State::Inactive;

  // The launch pause blocks the main thread for a second; meanwhile the font
  // database loads on a helper thread, so the first screen's text does not
  // have to wait for it afterwards. Qt guards its font database with a lock.
  // Started at login, none of that is needed.
  std::thread warmUp;
  if (!Clock::instance().isManual() && !inBackground) {
    warmUp = std::thread([] {
      QImage image(64, 32, QImage::Format_ARGB32_Premultiplied);
      QPainter painter(&image);
      QFont font;
      painter.setFont(font);
      painter.drawText(0, 16, QStringLiteral("Vexor 0123456789"));
      font.setBold(true);
      painter.setFont(font);
      painter.drawText(0, 30, QStringLiteral("Vexor 0123456789"));
    });
  }
  // The first screen's widgets are built, laid out and drawn once off screen
  // inside the pause as well, so its first real frame finds its styles and
  // glyphs ready. Its viewDidLoad still runs when the window shows it.
  QPointer<Window> framework(window);
  Clock::instance().duringNextSleep([framework, inBackground] {
    Screen* root = framework ? framework->rootScreen() : nullptr;
    if (root && !inBackground) root->prerender(framework->size());
  });
  launchingInBackground_ = inBackground;
  delegate_->didFinishLaunching();
  launchingInBackground_ = false;
  Clock::instance().duringNextSleep({});
  if (warmUp.joinable()) warmUp.join();

  if (inBackground) {
    // The delegate's launch may have shown a new window of its own.
    if (Window* shown = delegate_->window()) shown->hide();
    enterBackground();
    if (!staysInBackground()) {
      terminate();
      return;
    }
    if (presence_) presence_->setTrayShown(true);
  } else {
    if (Window* shown = delegate_->window(); shown && !shown->isVisible()) shown->makeKeyAndVisible();
    launchScreen->close();
    becomeActive();
    // An entry left from an earlier run goes when nothing is pending any more.
    updateStartAtLogin();
  }
  // The icon the desktop shows for the app's windows; not needed for the
  // first frame, so it loads after it.
  Clock::instance().async(this, [] { QApplication::setWindowIcon(Bundle::icon(QStringLiteral("AppIcon"))); });
}

void Application::becomeActive() {
  if (state_ == State::Active || state_ == State::NotRunning) return;
  if (state_ == State::Background) enterForeground();
  state_ = State::Active;
  if (delegate_) delegate_->didBecomeActive();
}

void Application::resignActive() {
  if (state_ != State::Active) return;
  state_ = State::Inactive;
  if (delegate_) delegate_->willResignActive();
}

void Application::enterBackground() {
  resignActive();
  if (state_ != State::Inactive) return;
  state_ = State::Background;
  if (delegate_) delegate_->didEnterBackground();
  NotificationCenter::defaultCenter().post(didEnterBackgroundNotification);
  updateStartAtLogin();
  // Hidden windows draw nothing: the cached pictures go, and with them the
  // cache's timer that would wake the waiting app every 30 s to age them.
  QPixmapCache::clear();
  Bundle::dropParsedImages();
}

void Application::enterForeground() {
  if (state_ != State::Background) return;
  state_ = State::Inactive;
  if (delegate_) delegate_->willEnterForeground();
  NotificationCenter::defaultCenter().post(willEnterForegroundNotification);
}

void Application::windowMinimized() {
  minimized_ = true;
  enterBackground();
}

void Application::windowRestored() {
  if (!minimized_) return;
  minimized_ = false;
  enterForeground();
  becomeActive();
}

void Application::lastWindowClosing() {
  if (!staysInBackground()) {
    terminate();
    return;
  }
  enterBackground();
  if (presence_) presence_->setTrayShown(true);
}

void Application::setBackgroundPresence(BackgroundPresence* presence, std::function<bool()> stayInBackground) {
  if (presence_) presence_->disconnect(this);
  presence_ = presence;
  staysInBackground_ = std::move(stayInBackground);
  if (!presence) return;
  connect(presence, &BackgroundPresence::showRequested, this, &Application::bringToFront);
  connect(presence, &BackgroundPresence::quitRequested, this, &Application::terminate);
}

BackgroundPresence* Application::backgroundPresence() const { return presence_; }

bool Application::staysInBackground() const { return presence_ && staysInBackground_ && staysInBackground_(); }

void Application::updateStartAtLogin() {
  if (presence_) presence_->setStartsAtLogin(staysInBackground());
}

void Application::terminate() {
  enterBackground();
  if (QCoreApplication::instance())
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void Application::sessionEnding() { enterBackground(); }

void Application::bringToFront() {
  if (Window* window = delegate_ ? delegate_->window() : nullptr) {
    // Restoring a minimised window runs the foreground and active steps
    // through its state change; a maximised one stays maximised.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    // Closed while the app stayed in the background.
    if (!window->isVisible()) window->makeKeyAndVisible();
    window->raise();
    window->activateWindow();
  }
  if (presence_) presence_->setTrayShown(false);
  // Back from the background by another way (the session's end cancelled),
  // or with no window manager to report the restore.
  if (state_ == State::Background) {
    minimized_ = false;
    enterForeground();
    becomeActive();
  }
}

std::optional<int> Application::claimSingleInstance(const QStringList& commandLine) {
  delete instance_.data();
  instance_ = new SingleInstance(Bundle::identifier(), QCoreApplication::instance());
  switch (instance_->claim(commandLine.mid(1))) {
    case SingleInstance::Claim::HandedOver:
      return 0;
    case SingleInstance::Claim::Failed:
      return 1;
    case SingleInstance::Claim::First:
    case SingleInstance::Claim::Alone:
      break;
  }
  connect(instance_, &SingleInstance::received, this, [this](const QStringList& arguments) {
    bringToFront();
    emit launchedAgain(arguments);
  });
  return std::nullopt;
}

void Application::handleTermination() {
  connect(&TerminationSignals::install(), &TerminationSignals::received, this, &Application::terminate,
          Qt::UniqueConnection);
  auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!gui) return;
  connect(gui, &QGuiApplication::commitDataRequest, this, &Application::sessionEnding, Qt::UniqueConnection);
  connect(gui, &QCoreApplication::aboutToQuit, this, &Application::quitting, Qt::UniqueConnection);
}

void Application::quitting() {
  // Whatever ended the event loop (the session manager's quit among them):
  // no later start is taken any more, and the screens still get to save.
  if (instance_) instance_->stopListening();
  enterBackground();
}

void Application::onApplicationStateChanged(Qt::ApplicationState state) {
  switch (state) {
    case Qt::ApplicationActive:
      if (!minimized_) becomeActive();
      break;
    case Qt::ApplicationInactive:
      resignActive();
      break;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
      enterBackground();
      break;
  }
}

void Application::setIconBadgeNumber(int number) {
  badge_ = number;
  // Docks that show counts (the Unity launcher-entry protocol) listen for
  // this signal; without one it goes nowhere and the number stays here.
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/app/vexor/Vexor"),
                                                   QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                   QStringLiteral("Update"));
  QVariantMap properties;
  properties.insert(QStringLiteral("count"), qint64(number));
  properties.insert(QStringLiteral("count-visible"), number > 0);
  signal << QStringLiteral("application://vexor.desktop") << properties;
  bus.send(signal);
}

Application::TaskId Application::beginBackgroundTask(const QString& name, std::function<void()> expirationHandler) {
  const TaskId id = nextTask_++;
  // Nothing stops a desktop app when its time runs out, so the expiry is
  // noted when the app next wakes, rather than waking a waiting app for it.
  ClockTimer* timer = Clock::instance().afterWithoutWaking(kBackgroundTimeMs, this, [this, id] {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) return;
    it->second.timer = nullptr;
    if (auto handler = it->second.expiration) handler();
  });
  tasks_.emplace(id, Task{name, std::move(expirationHandler), timer});
  return id;
}

void Application::endBackgroundTask(TaskId task) {
  auto it = tasks_.find(task);
  if (it == tasks_.end()) return;
  if (it->second.timer) it->second.timer->invalidate();
  tasks_.erase(it);
}

void Application::expireBackgroundTasks() {
  std::vector<TaskId> open;
  for (const auto& [id, task] : tasks_) open.push_back(id);
  for (TaskId id : open) {
    auto it = tasks_.find(id);
    if (it == tasks_.end()) continue;
    if (it->second.timer) {
      it->second.timer->invalidate();
      it->second.timer = nullptr;
    }
    if (auto handler = it->second.expiration) handler();
  }
}

QStringList Application::openBackgroundTasks() const {
  QStringList names;
  for (const auto& [id, task] : tasks_) names.append(task.name);
  return names;
}

void Application::reset() {
  for (auto& [id, task] : tasks_)
    if (task.timer) task.timer->invalidate();
  tasks_.clear();
  nextTask_ = 1;
  badge_ = 0;
  minimized_ = false;
  state_ = State::NotRunning;
  delegate_ = nullptr;
  setBackgroundPresence(nullptr, {});
  delete instance_.data();
}
