// A storyboard: the scenes of one device layout, each made new by its
// identifier, and the scene a window starts with. The app defines its
// storyboards once at start; asking for a missing storyboard or scene is a
// programming error and stops the process.
#pragma once

#include <QString>
#include <functional>
#include <map>

class Screen;

class Storyboard {
 public:
  using Factory = std::function<Screen*()>;

  static Storyboard& named(const QString& name);
  static bool exists(const QString& name);
  // Creates (or returns, to add scenes) the storyboard called name.
  static Storyboard& define(const QString& name);
  static void removeAll();

  QString name() const { return name_; }
  void addScene(const QString& identifier, Factory factory);
  void setInitialScene(const QString& identifier) { initial_ = identifier; }
  QString initialScene() const { return initial_; }
  bool hasScene(const QString& identifier) const { return scenes_.count(identifier) > 0; }

  Screen* instantiate(const QString& identifier) const;
  Screen* instantiateInitial() const;
  // The scene as type T; a scene of another type stops the process.
  template <class T>
  T* instantiateAs(const QString& identifier) const {
    Screen* screen = instantiate(identifier);
    T* typed = qobject_cast<T*>(screen);
    if (!typed) wrongType(identifier, T::staticMetaObject.className());
    return typed;
  }

 private:
  explicit Storyboard(const QString& name) : name_(name) {}
  [[noreturn]] void wrongType(const QString& identifier, const char* expected) const;

  QString name_;
  QString initial_;
  std::map<QString, Factory> scenes_;
};
