// The accept action of plan creation (sixty-three saves, each followed by a
// synchronize: the start weight, the current weight, the start date and the
// sixty plan days) beside the same sixty-three writes made straight through
// QSettings, each followed by sync(), on a file of the same size. The two
// take turns, so both see the same machine; the medians and their ratio are
// printed.
//
//   bench_accept           41 rounds
//   bench_accept --quick   2 rounds

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "AppHandler.h"
#include "Core/Clock.h"
#include "Nutrition.h"
#include "PlanDate.h"
#include "Core/SettingsStore.h"
#include "Controls/TextField.h"

namespace {

double timeMs(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir config;
  if (!config.isValid()) qFatal("bench_accept: no temporary folder");
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QApplication app(argc, argv);
  const bool quick = app.arguments().contains(QStringLiteral("--quick"));
  const int rounds = quick ? 2 : 41;

  Clock::instance().useManualTime(QDateTime(QDate(2024, 1, 30), QTime(9, 15)));
  Nutrition screen;
  screen.loadViewIfNeeded();
  screen.findChild<TextField*>(QStringLiteral("bodyWeight"))->setText(QStringLiteral("72.5"));

  // One accept fills the store; the plain file starts as its copy, so both
  // sides rewrite a file of the same size with the same keys and values.
  screen.acceptButton(nullptr);
  const QString storeFile = SettingsStore::standard().filePath();
  const QString plainFile = config.path() + QStringLiteral("/plain.conf");
  if (!QFile::copy(storeFile, plainFile)) qFatal("bench_accept: the store file cannot be copied");

  const QDateTime start = screen.zeroDate();
  QStringList dayKeys, dayTexts;
  for (int n = 1; n <= AppHandler::kPlanDays; ++n) {
    dayKeys << AppHandler::dayKey(n);
    dayTexts << planDayText(start, n);
  }
  QSettings plain(plainFile, QSettings::IniFormat);
  auto plainWrites = [&] {
    plain.setValue(QStringLiteral("BodyWeight"), 72.5);
    plain.sync();
    plain.setValue(QStringLiteral("CurrentBodyWeight"), 0.0);
    plain.sync();
    plain.setValue(QStringLiteral("ZeroDate"), start.toUTC());
    plain.sync();
    for (int i = 0; i < AppHandler::kPlanDays; ++i) {
      plain.setValue(dayKeys[i], dayTexts[i]);
      plain.sync();
    }
  };
  auto accept = [&] { screen.acceptButton(nullptr); };
  // The store leaves a key alone when it already holds the value, as a
  // second accept of the same plan would find. Before each round, untimed,
  // both sides get other values in every key, so every write of the round
  // is a change.
  QStringList allKeys{QStringLiteral("BodyWeight"), QStringLiteral("CurrentBodyWeight"), QStringLiteral("ZeroDate")};
  allKeys += dayKeys;
  auto scramble = [&](int round) {
    const QString other = QStringLiteral("earlier %1").arg(round);
    for (const QString& key : allKeys) {
      SettingsStore::standard().setString(key, other);
      plain.setValue(key, other);
    }
    SettingsStore::standard().synchronize();
    plain.sync();
  };

  plainWrites();  // warm-up of the plain side as well
  std::vector<double> ours, theirs;
  for (int i = 0; i < rounds; ++i) {
    scramble(i);
    // Alternate which side goes first, so neither always follows the other.
    if (i % 2 == 0) {
      ours.push_back(timeMs(accept));
      theirs.push_back(timeMs(plainWrites));
    } else {
      theirs.push_back(timeMs(plainWrites));
      ours.push_back(timeMs(accept));
    }
  }

  const double oursMs = median(ours);
  const double theirsMs = median(theirs);
  std::printf("%-38s %10s %8s\n", "63 writes, each synchronized", "median ms", "ratio");
  std::printf("%-38s %10.3f %8.2f\n", "plain QSettings setValue + sync", theirsMs, 1.0);
  std::printf("%-38s %10.3f %8.2f\n", "plan creation accept", oursMs, oursMs / theirsMs);
  std::printf("file sizes: store %lld bytes, plain %lld bytes; %d rounds\n", QFile(storeFile).size(),
              QFile(plainFile).size(), rounds);
  return 0;
}
