/*
 * Records the requested category, options and active flag in one process-wide object and reports
 * success each time, leaving error untouched.
 */
#include "Desktop/AudioSession.h"

AudioSession& AudioSession::shared() {
  static AudioSession session;
  return session;
}

bool AudioSession::setCategory(Category category, int options, QString* error) {
  Q_UNUSED(error);
  category_ = category;
  options_ = options;
  return true;
}

bool AudioSession::setActive(bool active, int options, QString* error) {
  Q_UNUSED(options);
  Q_UNUSED(error);
  active_ = active;
  return true;
}

// Brings back SoloAmbient, None and inactive, the members' initial values.
void AudioSession::reset() { *this = AudioSession(); }
