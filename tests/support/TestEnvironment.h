// A fresh world for each test: empty settings and data folders of its own,
// a manual clock at a fixed moment, the app's storyboards, a new shared
// state and a fresh application object.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class Screen;
class Window;

class TestEnvironment {
 public:
  // A Thursday afternoon in the middle of a month.
  static QDateTime defaultNow() { return QDateTime(QDate(2024, 3, 14), QTime(14, 0)); }

  explicit TestEnvironment(const QDateTime& now = defaultNow());
  ~TestEnvironment();

  QString configDir() const;
  QString dataDir() const;

  // Runs what is due now or within ms (timers, queued blocks, animation frames).
  static void advance(int ms);
  // Shows screen as the root of a new key window and lets its first
  // appearance finish; the window goes with the environment.
  static Window* showInWindow(Screen* screen);

 private:
  std::unique_ptr<QTemporaryDir> dir_;
};
