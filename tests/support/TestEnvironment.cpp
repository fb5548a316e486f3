/*
 * Builds and tears down the state a test runs in. The constructor points the XDG folders at a new
 * temporary directory, then resets the shared objects, sets the manual clock and registers the
 * storyboards; the destructor removes what the test left on screen and resets shared state again.
 * In between, time moves by advance().
 */
#include "TestEnvironment.h"

#include "ScreenReader.h"

#include <QCoreApplication>
#include <QDir>

#include "AppHandler.h"
#include "Banners/BannerQueue.h"
#include "Banners/FloatingBanner.h"
#include "Core/Application.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "Core/Device.h"
#include "Core/SettingsStore.h"
#include "Desktop/UserNotificationCenter.h"
#include "Screens/Storyboard.h"
#include "Storyboards.h"
#include "Screens/Window.h"

TestEnvironment::TestEnvironment(const QDateTime& now) : dir_(std::make_unique<QTemporaryDir>()) {
  QDir(dir_->path()).mkpath("config");
  QDir(dir_->path()).mkpath("data");
  QDir(dir_->path()).mkpath("cache");
  qputenv("XDG_CONFIG_HOME", configDir().toUtf8());
  qputenv("XDG_DATA_HOME", dataDir().toUtf8());
  qputenv("XDG_CACHE_HOME", (dir_->path() + "/cache").toUtf8());
  SettingsStore::resetAll();
  AppHandler::discardShared();
  Application::shared().reset();
  UserNotificationCenter::resetCurrent();
  Device::setIdiom(Device::Idiom::Phone);
  Device::setSystemVersion(QStringLiteral("17.0"));
  Clock::instance().useManualTime(now);
  Storyboard::removeAll();
  registerStoryboards();
  Console::startCapture();
  ScreenReader::probeEveryEvent();
}

TestEnvironment::~TestEnvironment() {
  // Banners, windows and screens of this test go before the next one starts.
  BannerQueue::defaultQueue().removeAll();
  // Deleting objects may queue others with deleteLater(); the next call destroys those at once
  // instead of leaving them for an event loop. dir_ is destroyed after this body, so its folders
  // still exist throughout.
  if (Window* key = Window::keyWindow()) delete key;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Clock::instance().useRealTime();
  Console::takeCaptured();
  SettingsStore::resetAll();
  AppHandler::discardShared();
  Application::shared().reset();
}

QString TestEnvironment::configDir() const { return dir_->path() + "/config"; }
QString TestEnvironment::dataDir() const { return dir_->path() + "/data"; }

void TestEnvironment::advance(int ms) { Clock::instance().advance(ms); }

// advance(0) runs what is already due without moving the clock.
Window* TestEnvironment::showInWindow(Screen* screen) {
  auto* window = new Window;
  window->setRootScreen(screen);
  window->makeKeyAndVisible();
  advance(0);
  return window;
}
