// AppHandler.shared's first access is a one-time initialisation: threads
// that ask for it at the same moment all get the one instance, loaded once
// from the store, and the main thread gets that same instance afterwards.
#include <QtTest>
#include <latch>
#include <thread>
#include <vector>

#include "AppHandler.h"
#include "Core/SettingsStore.h"
#include "TestEnvironment.h"

class TestAppHandlerShared : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() { env.reset(); }

  void firstAccessesAtOnceMakeOneInstance() {
    // The store is opened here first, as the launch does on the main thread.
    SettingsStore::standard().setString("Gender", "Female");
    SettingsStore::standard().setInteger("CountMeals", 7);
    SettingsStore::standard().synchronize();
    constexpr int kThreads = 8;
    // Each round starts from no instance, so each has a first access.
    for (int round = 0; round < 20; ++round) {
      AppHandler::discardShared();
      std::latch start(kThreads);
      std::vector<AppHandler*> seen(kThreads, nullptr);
      std::vector<std::thread> threads;
      for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
          start.arrive_and_wait();
          seen[size_t(i)] = &AppHandler::shared();
        });
      for (auto& thread : threads) thread.join();
      AppHandler* instance = &AppHandler::shared();
      for (AppHandler* handler : seen) QCOMPARE(handler, instance);
      QCOMPARE(instance->Gender, std::optional<QString>("Female"));
      QCOMPARE(instance->CountMeals, 7);
    }
  }
};

QTEST_MAIN(TestAppHandlerShared)
#include "tst_apphandlershared.moc"
