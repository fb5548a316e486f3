/*
 * Keeps a process-wide registry of storyboards by name, each mapping scene identifiers to
 * factories. define() and addScene() fill it; named() then finds a storyboard and instantiate()
 * runs the scene's factory. A failed lookup or a factory that returns null ends in qFatal, so
 * callers need not check the result.
 */
#include "Screens/Storyboard.h"

#include <memory>

#include "Screens/Screen.h"

namespace {
// References from define() and named() stay valid while more storyboards are added, and end with
// removeAll().
std::map<QString, std::unique_ptr<Storyboard>>& storyboards() {
  static std::map<QString, std::unique_ptr<Storyboard>> all;
  return all;
}
}  // namespace

Storyboard& Storyboard::named(const QString& name) {
  auto it = storyboards().find(name);
  if (it == storyboards().end()) qFatal("Storyboard \"%s\" does not exist", qPrintable(name));
  return *it->second;
}

bool Storyboard::exists(const QString& name) { return storyboards().count(name) > 0; }

Storyboard& Storyboard::define(const QString& name) {
  auto& all = storyboards();
  auto it = all.find(name);
  // The constructor is private, so std::make_unique could not reach it.
  if (it == all.end()) it = all.emplace(name, std::unique_ptr<Storyboard>(new Storyboard(name))).first;
  return *it->second;
}

void Storyboard::removeAll() { storyboards().clear(); }

// Adding an identifier again replaces its factory.
void Storyboard::addScene(const QString& identifier, Factory factory) { scenes_[identifier] = std::move(factory); }

Screen* Storyboard::instantiate(const QString& identifier) const {
  auto it = scenes_.find(identifier);
  if (it == scenes_.end())
    qFatal("Storyboard \"%s\" has no scene \"%s\"", qPrintable(name_), qPrintable(identifier));
  Screen* screen = it->second();
  if (!screen) qFatal("Storyboard \"%s\": scene \"%s\" made nothing", qPrintable(name_), qPrintable(identifier));
  return screen;
}

Screen* Storyboard::instantiateInitial() const {
  if (initial_.isEmpty()) qFatal("Storyboard \"%s\" has no initial scene", qPrintable(name_));
  return instantiate(initial_);
}

void Storyboard::wrongType(const QString& identifier, const char* expected) const {
  qFatal("Storyboard \"%s\": scene \"%s\" is not a %s", qPrintable(name_), qPrintable(identifier), expected);
}
