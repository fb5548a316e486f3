// The workout timer's settings panel: it fades in over a full-screen blur
// and fades out again, hidden once its fade is over.
#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QApplication>

#include "Controls/FocusChain.h"
#include "Controls/ViewLayer.h"
#include "Core/Clock.h"
#include "Timers.h"

namespace {

// The fade and the wait before the panel is hidden: the same length, so the
// panel goes as its fade ends.
constexpr int kSettingsFadeMs = 600;

template <class T>
T* need(const QPointer<T>& outlet, const char* name) {
  if (!outlet) qFatal("Timers: the outlet \"%s\" is missing", name);
  return outlet.data();
}

}  // namespace

void Timers::setSettingsAlpha(qreal alpha) {
  ViewLayer::of(need(blurEffect, "blurEffect"))->setOpacity(alpha);
  ViewLayer::of(need(settingsView, "settingsView"))->setOpacity(alpha);
}

void Timers::fadeInSettings() { setSettingsAlpha(1.0); }

void Timers::fadeOutSettings() { setSettingsAlpha(0.0); }

void Timers::fadeSettings(qreal to, void (Timers::*body)()) {
  // A fade still running is taken over from the alpha it reached.
  if (settingsFade_) settingsFade_->stop();
  const qreal from = ViewLayer::of(need(blurEffect, "blurEffect"))->opacity();
  settingsFade_ = Clock::instance().animate(this, kSettingsFadeMs, [this, from, to, body](qreal progress) {
    if (progress >= 1.0)
      (this->*body)();
    else
      setSettingsAlpha(from + (to - from) * progress);
  });
}

void Timers::setSettingsButton(bool enabled, qreal alpha) {
  QAbstractButton* button = need(settingsButtonOutlet, "settingsButtonOutlet");
  button->setEnabled(enabled);
  ViewLayer::of(button)->setOpacity(alpha);
}

void Timers::settingsButton() {
  QWidget* panel = need(settingsView, "settingsView");
  need(blurEffect, "blurEffect")->show();
  panel->show();
  fadeSettings(1.0, &Timers::fadeInSettings);
  setSettingsButton(false, 0.0);
  loadSavedRows();
  // The settings button that had the keyboard is gone; the panel takes it over.
  if (QWidget* first = FocusChain::firstControlOf(panel)) first->setFocus(Qt::OtherFocusReason);
}

void Timers::closeSettings() {
  fadeSettings(0.0, &Timers::fadeOutSettings);
  // Each close schedules its own hide; a second one only repeats the same end.
  Clock::instance().after(kSettingsFadeMs, this, [this] { delayHidden(); });
}

void Timers::delayHidden() {
  QWidget* panel = need(settingsView, "settingsView");
  const QWidget* focus = QApplication::focusWidget();
  const bool hadFocus = focus && (focus == panel || panel->isAncestorOf(focus));
  need(blurEffect, "blurEffect")->hide();
  panel->hide();
  setSettingsButton(true, 1.0);
  if (hadFocus) settingsButtonOutlet->setFocus(Qt::OtherFocusReason);
}
