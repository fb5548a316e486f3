// The app's shared audio session. A phone routes and mixes the app's sound
// by it; a desktop mixes every program's sound anyway, so setting the
// category and activating the session only keep what was asked, for the
// app and its tests to read.
#pragma once

#include <QString>

class AudioSession {
 public:
  enum class Category { Ambient, SoloAmbient, Playback };
  enum Option { None = 0, MixWithOthers = 1 };

  static AudioSession& shared();

  // Each returns false with *error set when the session refuses, which a
  // desktop never does.
  bool setCategory(Category category, int options, QString* error);
  bool setActive(bool active, int options, QString* error);

  Category category() const { return category_; }
  int categoryOptions() const { return options_; }
  bool isActive() const { return active_; }

  // Back to a freshly started process (tests).
  void reset();

 private:
  AudioSession() = default;
  Category category_ = Category::SoloAmbient;
  int options_ = None;
  bool active_ = false;
};
