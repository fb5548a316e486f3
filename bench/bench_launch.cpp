// Launch cost: from process start to the first frame of the app's window,
// less the app's 1.0 s launch pause, and peak memory at that moment, beside
// a bare Qt Widgets window started the same way. Each run is a new process
// (this program in a child mode) with fresh settings; medians are reported.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "AppDelegate.h"
#include "Core/Application.h"
#include "Core/Device.h"
#include "Core/SettingsStore.h"
#include "Storyboards.h"
#include "Screens/Window.h"

namespace {

long peakKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

// Reports once the window's first paint has gone through, then quits. An
// opaque screen that covers the window is painted in its place, so the
// first paint of anything in the window counts.
class FirstFrame : public QObject {
 public:
  explicit FirstFrame(QWidget* window) : window_(window) { QCoreApplication::instance()->installEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_ && object->isWidgetType() &&
        static_cast<QWidget*>(object)->window() == window_) {
      seen_ = true;
      QTimer::singleShot(0, [] {
        std::printf("frame %ld\n", peakKilobytes());
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    }
    return false;
  }

 private:
  QWidget* window_;
  bool seen_ = false;
};

int runBare(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(Device::screenSize());
  FirstFrame watch(&window);
  window.show();
  return QApplication::exec();
}

int runApp(int argc, char** argv, bool withPlan) {
  QApplication app(argc, argv);
  if (withPlan) {
    SettingsStore::standard().setString(QStringLiteral("MealPlanCreated"), QStringLiteral("Yes"));
    SettingsStore::standard().synchronize();
  }
  registerStoryboards();
  AppDelegate delegate;
  Application::shared().setDelegate(&delegate);
  // The first frame of the window the delegate shows; installed when the
  // delegate sets it, before it is first painted.
  std::unique_ptr<FirstFrame> watch;
  QObject hook;
  app.installEventFilter(&hook);
  struct Spotter : QObject {
    std::unique_ptr<FirstFrame>* watch;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Show && !*watch)
        if (auto* w = qobject_cast<Window*>(o)) {
          *watch = std::make_unique<FirstFrame>(w);
          QCoreApplication::instance()->removeEventFilter(this);
        }
      return false;
    }
  } spotter;
  spotter.watch = &watch;
  app.installEventFilter(&spotter);
  Application::shared().launch();
  return QApplication::exec();
}

struct Sample {
  double ms;
  long kb;
};

Sample runChild(const QString& mode) {
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", home.path() + "/config");
  env.insert("XDG_DATA_HOME", home.path() + "/data");
  // A runtime folder of its own (the temporary folder is the user's alone),
  // so a Vexor the user has open never takes the launch over.
  env.insert("XDG_RUNTIME_DIR", home.path());
  if (!env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer timer;
  timer.start();
  child.start(QCoreApplication::applicationFilePath(), {mode});
  Sample sample{-1, -1};
  while (child.waitForReadyRead(30000)) {
    const QByteArray out = child.readAll();
    const int at = out.indexOf("frame ");
    if (at >= 0) {
      sample.ms = double(timer.nsecsElapsed()) / 1e6;
      sample.kb = out.mid(at + 6).trimmed().toLong();
      break;
    }
  }
  child.waitForFinished(30000);
  if (mode != "--bare") sample.ms -= AppDelegate::kLaunchPauseMs;
  return sample;
}

template <class T>
T median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
  if (mode == "--bare") return runBare(argc, argv);
  if (mode == "--app-new") return runApp(argc, argv, false);
  if (mode == "--app-plan") return runApp(argc, argv, true);

  QCoreApplication app(argc, argv);
  const int runs = mode == "--quick" ? 2 : 15;
  const QStringList modes{"--bare", "--app-new", "--app-plan"};
  std::map<QString, std::vector<double>> times;
  std::map<QString, std::vector<long>> memory;
  for (int i = 0; i < runs; ++i)
    for (const QString& m : modes) {  // interleaved, so drift hits all alike
      const Sample s = runChild(m);
      times[m].push_back(s.ms);
      memory[m].push_back(s.kb);
    }
  const double bareMs = median(times["--bare"]);
  const long bareKb = median(memory["--bare"]);
  std::printf("launch to first frame (median of %d runs, app less its %d ms pause)\n", runs,
              AppDelegate::kLaunchPauseMs);
  std::printf("%-24s %10s %8s %12s %8s\n", "window", "ms", "ratio", "peak KiB", "ratio");
  for (const QString& m : modes) {
    const double ms = median(times[m]);
    const long kb = median(memory[m]);
    const char* name = m == "--bare" ? "bare Qt window" : m == "--app-new" ? "Vexor, new user" : "Vexor, stored plan";
    std::printf("%-24s %10.1f %8.2f %12ld %8.2f\n", name, ms, ms / bareMs, kb, double(kb) / double(bareKb));
  }
  return 0;
}
