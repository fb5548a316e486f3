// Reminders: what the app costs while it waits in the background with five
// daily reminders pending, beside a bare Qt application idling in its event
// loop over the same window of time (both children of this program, running
// at once, with fresh settings); and how late a reminder reaches the
// notification server after its trigger time, on a private session bus
// with a fake server that notes when Notify arrives.
#include <unistd.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "AppDelegate.h"
#include "Core/Application.h"
#include "Core/SettingsStore.h"
#include "Desktop/DesktopNotifier.h"
#include "Desktop/NotificationStore.h"
#include "Desktop/UserNotificationCenter.h"
#include "Desktop/WallClockWatch.h"
#include "Storyboards.h"

namespace {

constexpr double kGoalRatio = 1.2;
constexpr double kGoalDelayMs = 1000;

// The permission as the centre remembers an earlier "Allow": written to its
// file before the centre reads it, so no prompt is shown.
bool grantPermission(const QString& storePath) {
  NotificationStore store(storePath);
  NotificationStore::Contents contents = store.load();
  contents.settings = {AuthorizationStatus::Authorized, allNotificationOptions()};
  return store.save(contents);
}

void ready() {
  std::printf("ready\n");
  std::fflush(stdout);
}

int runBare(int argc, char** argv) {
  QApplication app(argc, argv);
  QTimer::singleShot(0, ready);
  return QApplication::exec();
}

// The app as started at login: a plan stored, permission given, five meals
// pending hours from now (so none fires while measured), launched without a
// window.
int runIdleApp(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vexor"));
  QApplication::setDesktopFileName(QStringLiteral("vexor"));
  if (!grantPermission(NotificationStore::defaultPath())) {
    std::fprintf(stderr, "bench_reminders: the notification file could not be written\n");
    return 1;
  }
  UserNotificationCenter& center = UserNotificationCenter::current();
  const QStringList names{"FirstMeal", "SecondMeal", "ThirdMeal", "FourthMeal", "FifthMeal"};
  const QTime now = QTime::currentTime();
  for (int i = 0; i < names.size(); ++i) {
    NotificationRequest request;
    request.identifier = names[i];
    request.content = {QStringLiteral("Meal time"), QStringLiteral("Time for your meal"),
                       NotificationContent::Sound::Default, i + 1};
    request.trigger = DailyTrigger((now.hour() + 3 + 2 * i) % 24, now.minute());
    center.addRequest(request);
  }
  // Reminders come with a plan: the launch at login finds one stored.
  SettingsStore::standard().setString(QStringLiteral("MealPlanCreated"), QStringLiteral("Yes"));
  SettingsStore::standard().synchronize();
  registerStoryboards();
  AppDelegate delegate;
  Application::shared().setDelegate(&delegate);
  Application::shared().launch(true);
  QTimer::singleShot(0, ready);
  return QApplication::exec();
}

struct Usage {
  double cpuMs = -1;
  long voluntarySwitches = -1;
  int threads = 0;
};

Usage usageOf(qint64 pid) {
  Usage usage;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (stat.open(QIODevice::ReadOnly)) {
    // The command name may hold spaces and parentheses: fields follow the last ')'.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15; the list starts at field 3.
    if (fields.size() > 12) {
      const double ticks = double(fields[11].toLongLong() + fields[12].toLongLong());
      usage.cpuMs = ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
    }
  }
  // Each thread counts its own switches; the process's are their sum.
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
  const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  usage.threads = int(threads.size());
  for (const QString& thread : threads) {
    QFile status(tasks.filePath(thread + QStringLiteral("/status")));
    if (!status.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("voluntary_ctxt_switches:"))
        usage.voluntarySwitches = std::max(0L, usage.voluntarySwitches) + line.mid(24).trimmed().toLong();
  }
  return usage;
}

// A session bus of this run's own, so neither the children nor the centre
// reach the user's desktop. Empty address when dbus-daemon is missing.
class PrivateBus {
 public:
  PrivateBus() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) return;
    process_.start(daemon, {"--session", "--nofork", "--print-address=1"});
    if (!process_.waitForStarted() || !process_.waitForReadyRead(30'000)) return;
    address_ = QString::fromUtf8(process_.readLine()).trimmed();
  }
  ~PrivateBus() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    process_.waitForFinished();
  }
  QString address() const { return address_; }

 private:
  QProcess process_;
  QString address_;
};

class Child {
 public:
  Child(const QString& mode, const QString& busAddress) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home_.path() + "/config");
    env.insert("XDG_DATA_HOME", home_.path() + "/data");
    env.insert("XDG_RUNTIME_DIR", home_.path());
    if (!busAddress.isEmpty()) env.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    if (!env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QCoreApplication::applicationFilePath(), {mode});
  }
  ~Child() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
  }
  bool waitUntilReady() {
    QByteArray out;
    while (!out.contains("ready\n")) {
      if (!process_.waitForReadyRead(30'000)) return false;
      out += process_.readAllStandardOutput();
    }
    return true;
  }
  qint64 pid() const { return process_.processId(); }
  bool running() const { return process_.state() == QProcess::Running; }

 private:
  QTemporaryDir home_;
  QProcess process_;
};

double ratio(double ours, double base) { return base > 0 ? ours / base : (ours > 0 ? -1 : 1); }

void printRatio(double r) {
  if (r < 0)
    std::printf(" %8s", "inf");
  else
    std::printf(" %8.2f", r);
}

bool measureIdle(int windowSeconds, const QString& busAddress) {
  Child bare(QStringLiteral("--idle-bare"), busAddress);
  Child app(QStringLiteral("--idle-app"), busAddress);
  if (!bare.waitUntilReady() || !app.waitUntilReady()) {
    std::printf("idle: a child did not start\n");
    return false;
  }
  // The app's launch work and the bare one's first events settle first.
  QThread::msleep(1000);
  const Usage bareStart = usageOf(bare.pid());
  const Usage appStart = usageOf(app.pid());
  QThread::msleep(windowSeconds * 1000UL);
  const Usage bareEnd = usageOf(bare.pid());
  const Usage appEnd = usageOf(app.pid());
  if (!bare.running() || !app.running() || bareEnd.cpuMs < 0 || appEnd.cpuMs < 0) {
    std::printf("idle: a child ended during the window\n");
    return false;
  }
  const double bareCpu = bareEnd.cpuMs - bareStart.cpuMs;
  const double appCpu = appEnd.cpuMs - appStart.cpuMs;
  const long bareSwitches = bareEnd.voluntarySwitches - bareStart.voluntarySwitches;
  const long appSwitches = appEnd.voluntarySwitches - appStart.voluntarySwitches;
  std::printf("idle over %d s, both at once, every thread counted (goal: app at most %.1fx bare for both)\n",
              windowSeconds, kGoalRatio);
  // A thread that ends inside the window takes its count with it.
  if (bareEnd.threads != bareStart.threads || appEnd.threads != appStart.threads)
    std::printf("threads changed during the window: bare %d to %d, app %d to %d\n", bareStart.threads, bareEnd.threads,
                appStart.threads, appEnd.threads);
  std::printf("%-34s %10s %8s %12s %8s\n", "process", "CPU ms", "ratio", "vol. cswch", "ratio");
  std::printf("%-34s %10.0f %8.2f %12ld %8.2f\n", "bare QApplication", bareCpu, 1.0, bareSwitches, 1.0);
  std::printf("%-34s %10.0f", "Vexor --background, 5 reminders", appCpu);
  const double cpuRatio = ratio(appCpu, bareCpu);
  const double switchRatio = ratio(double(appSwitches), double(bareSwitches));
  printRatio(cpuRatio);
  std::printf(" %12ld", appSwitches);
  printRatio(switchRatio);
  // Threads that ended inside the window woke to end, uncounted.
  const bool threadsKept = bareEnd.threads == bareStart.threads && appEnd.threads == appStart.threads;
  const bool met =
      threadsKept && cpuRatio >= 0 && switchRatio >= 0 && cpuRatio <= kGoalRatio && switchRatio <= kGoalRatio;
  std::printf("\n%-34s %s\n", "goal", met ? "met" : "not met");
  return true;
}

// The notification server's side: Notify answered with a fresh id and the
// wall-clock moment it arrived noted; other calls get an error.
class FakeServer : public QDBusVirtualObject {
 public:
  std::optional<qint64> arrivedMs;
  uint nextId = 1;

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() == DesktopNotifier::interface && message.member() == QLatin1String("Notify")) {
      if (!arrivedMs) arrivedMs = QDateTime::currentMSecsSinceEpoch();
      connection.send(message.createReply(QVariant::fromValue(nextId++)));
      return true;
    }
    connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
    return true;
  }
  QString introspect(const QString&) const override {
    return QStringLiteral("<interface name=\"org.freedesktop.Notifications\"/>");
  }
};

void measureDelay(bool quick, const QString& busAddress) {
  std::printf("\ntrigger time to Notify on the bus (goal: under %.0f ms)\n", kGoalDelayMs);
  if (busAddress.isEmpty()) {
    std::printf("%-34s %s\n", "delay", "skipped (dbus-daemon is missing)");
    return;
  }
  const QString serverName = QStringLiteral("bench-notify-server");
  const QString appName = QStringLiteral("bench-notify-app");
  QDBusConnection serverSide = QDBusConnection::connectToBus(busAddress, serverName);
  QDBusConnection appSide = QDBusConnection::connectToBus(busAddress, appName);
  FakeServer server;
  if (!serverSide.registerVirtualObject(DesktopNotifier::path, &server) ||
      !serverSide.registerService(DesktopNotifier::service)) {
    std::printf("%-34s %s\n", "delay", "skipped (the fake server could not register)");
    return;
  }
  {
    const QDateTime now = QDateTime::currentDateTime();
    const QTime at = now.time().addSecs(60);
    const DailyTrigger trigger(at.hour(), at.minute());
    const QDateTime fires = trigger.nextFireDate(now);
    const qint64 waitMs = now.msecsTo(fires);
    // A quick run has no minute to spare for the wait.
    constexpr qint64 kQuickWaitMs = 8'000;
    if (quick && waitMs > kQuickWaitMs) {
      std::printf("%-34s skipped (next minute boundary %.0f s away)\n", "delay", double(waitMs) / 1000);
    } else {
      QTemporaryDir folder;
      const QString storePath = folder.path() + "/notifications.json";
      grantPermission(storePath);
      UserNotificationCenter center(storePath, std::make_unique<WallClockWatch>(),
                                    std::make_unique<DesktopNotifier>(appSide));
      NotificationRequest request;
      request.identifier = QStringLiteral("FirstMeal");
      request.content = {QStringLiteral("Meal time"), QStringLiteral("Time for your first meal"),
                         NotificationContent::Sound::None, std::nullopt};
      request.trigger = trigger;
      center.addRequest(request);
      QEventLoop loop;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (server.arrivedMs || QDateTime::currentDateTime().msecsTo(fires) < -10'000) loop.quit();
      });
      poll.start(5);
      loop.exec();
      if (server.arrivedMs)
        std::printf("%-34s %10lld ms  %s\n", "delay",
                    static_cast<long long>(*server.arrivedMs - fires.toMSecsSinceEpoch()),
                    *server.arrivedMs - fires.toMSecsSinceEpoch() < kGoalDelayMs ? "goal met" : "goal not met");
      else
        std::printf("%-34s %s\n", "delay", "no Notify within 10 s of the trigger time (goal not met)");
    }
  }
  serverSide.unregisterObject(DesktopNotifier::path);
  QDBusConnection::disconnectFromBus(serverName);
  QDBusConnection::disconnectFromBus(appName);
}

}  // namespace

int main(int argc, char** argv) {
  const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
  if (mode == "--idle-bare") return runBare(argc, argv);
  if (mode == "--idle-app") return runIdleApp(argc, argv);

  // The centre of the delay part lives here; no window is shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bool quick = mode == "--quick";
  PrivateBus bus;
  const bool idleMeasured = measureIdle(quick ? 5 : 60, bus.address());
  measureDelay(quick, bus.address());
  return idleMeasured ? 0 : 1;
}
