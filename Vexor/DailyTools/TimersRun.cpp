// The workout timer's countdown: start and stop, the work and rest ticks
// with their minute carry, the sounds, the end of the workout with its alert
// and the workout award.
#include <QAbstractButton>
#include <QLabel>

#include "AppHandler.h"
#include "AwardBanner.h"
#include "Core/Application.h"
#include "Core/Bundle.h"
#include "Core/Console.h"
#include "Core/SettingsStore.h"
#include "Desktop/AudioSession.h"
#include "Desktop/FontLibrary.h"
#include "Desktop/SoundPlayer.h"
#include "OpenHomeScreen.h"
#include "Screens/AlertController.h"
#include "Timers.h"
#include "TimersTicker.h"

namespace {

// Each tick takes one second off a counter, so this interval and that step of one belong together.
constexpr int kTickMs = 1000;
// The number under which AppHandler keeps this award's state, used for reading, setting and saving
// it.
constexpr int kWorkoutAward = 3;
// The tab a banner tap opens the new home tab bar at.
constexpr int kHomeTab = 2;

// The unnamed namespace keeps this copy private to its source file, so it does not clash with the
// helpers of the same name elsewhere in the class.
template <class T>
T* need(const QPointer<T>& outlet, const char* name) {
  if (!outlet) qFatal("Timers: the outlet \"%s\" is missing", name);
  return outlet.data();
}

// The keys passed in must be spelled exactly like the value keys that the pickers' code writes.
int stored(const char* key) { return int(SettingsStore::standard().integer(QString::fromLatin1(key))); }

// An empty counter shows as "00", and 7 shows as "07", matching the pickers' texts.
QString twoDigits(const std::optional<int>& value) {
  return QStringLiteral("%1").arg(value.value_or(0), 2, 10, QLatin1Char('0'));
}

}  // namespace

void Timers::setStartStopTitle(char16_t glyph) {
  QAbstractButton* button = need(startStopOutlet, "startStopOutlet");
  // Without the glyph font the title keeps the button's own font.
  if (auto font = FontLibrary::font(kGlyphFontFamily, kGlyphSize)) button->setFont(*font);
  button->setText(QString(QChar(glyph)));
  // The glyph means nothing read aloud.
  button->setAccessibleName(
      Bundle::localized(glyph == kStopGlyph ? QStringLiteral("TimerStop") : QStringLiteral("TimerStart")));
}

// The old ticker is invalidated before the pointer is replaced, since replacing a QPointer does
// not stop what it pointed to and two tickers would then count at once. The step is a member
// function, so the work and rest phases share this one way of starting.
void Timers::startTicks(void (Timers::*step)(), std::optional<qint64> anchorMs) {
  if (updateTimer) updateTimer->invalidate();
  updateTimer = TimersTicker::start(
      this, kTickMs, [this, step] { (this->*step)(); }, anchorMs);
}

// Whether the ticker is valid decides between stop and start, as a stopped one may still exist.
// Stopping leaves the counters where they are, and starting always enters the work phase with what
// they hold. The settings button is disabled during a run, which keeps the pickers from changing
// the counters under the ticks.
void Timers::startStop() {
  configureAudioSession();
  if (updateTimer && updateTimer->isValid()) {
    updateTimer->invalidate();
    setStartStopTitle(kStartGlyph);
    setSettingsButton(true, 1.0);
  } else {
    startTicks(&Timers::updateWorkTimer);
    setStartStopTitle(kStopGlyph);
    setSettingsButton(false, 0.5);
  }
}

// The category is set before the session is activated, and a failure at either step is printed and
// ends the setup. The caller gets no result, so the countdown starts even when the audio could not
// be set up.
void Timers::configureAudioSession() {
  QString error;
  if (!session.setCategory(AudioSession::Category::Playback, AudioSession::MixWithOthers, &error)) {
    Console::print(error);
    return;
  }
  Console::print(QStringLiteral("Playback OK"));
  if (!session.setActive(true, AudioSession::None, &error)) {
    Console::print(error);
    return;
  }
  Console::print(QStringLiteral("Session is Active"));
}

// The player is kept in a member because a local one would be destroyed on return, while the sound
// is still to be heard. A new sound replaces the previous player; if the file is not found or the
// player cannot be created, the previous one stays.
void Timers::playSound(const QString& name) {
  const QUrl url = Bundle::soundUrl(name, QStringLiteral("mp3"));
  if (url.isEmpty()) return;
  QString error;
  auto player = SoundPlayer::create(url, &error);
  if (!player) {
    Console::print(error);
    return;
  }
  audioPlayer_ = std::move(player);
  audioPlayer_->setNumberOfLoops(0);
  audioPlayer_->prepareToPlay();
  audioPlayer_->play();
}

void Timers::playDontSleepPhone() { playSound(QStringLiteral("dontSleepPhone")); }
void Timers::playSetFinished() { playSound(QStringLiteral("setFinished")); }
void Timers::playRestFinished() { playSound(QStringLiteral("restFinished")); }
void Timers::playWorkoutDone() { playSound(QStringLiteral("workoutDone")); }

// Only NotRunning gives false. The callers ask after they have counted, so a false result skips
// the label update and not the tick itself.
bool Timers::logApplicationState() {
  switch (Application::shared().state()) {
    case Application::State::Active:
      Console::print(QStringLiteral("Foreground"));
      return true;
    case Application::State::Inactive:
      Console::print(QStringLiteral("Inactive"));
      return true;
    case Application::State::Background:
      Console::print(QStringLiteral("Backgrounded"));
      return true;
    case Application::State::NotRunning:
      break;
  }
  return false;
}

// One tick of the work phase. The counters are used through references, so both must hold a value
// when a tick arrives.
void Timers::updateWorkTimer() {
  int& seconds = *workSeconds;
  int& minutes = *workMinutes;
  if (seconds != 0) {
    --seconds;
    playDontSleepPhone();
    Console::print(QStringLiteral("---------------------------- Work: ") + QString::number(seconds));
  }
  // Borrows a minute within the same tick: 02:00 skips the step above and becomes 01:59 here.
  // Seconds are then 59, so the end test below is met only when no minute is left to borrow.
  if (minutes != 0 && seconds == 0) {
    seconds = 59;
    --minutes;
  }
  // A work time of 00:05 gets here on its fifth tick. The counters are refilled from the store for
  // the next cycle, and the labels below then show the full work time while the rest runs.
  if (minutes == 0 && seconds == 0) {
    playSetFinished();
    workSeconds = stored("savedWorkSec");
    workMinutes = stored("savedWorkMin");
    // The rest keeps the rhythm of the ticks so far.
    startTicks(&Timers::updateRestTimer, updateTimer ? std::optional(updateTimer->lastDueMs()) : std::nullopt);
  }
  if (!logApplicationState()) return;
  need(workSecondsLabel, "workSecondsLabel")->setText(twoDigits(workSeconds));
  need(workMinutesLabel, "workMinutesLabel")->setText(twoDigits(workMinutes));
}

// One tick of the rest phase, with the same borrowing of minutes as the work tick. It also sets
// the work counters back to the stored time on every tick, so a start after a stop during the rest
// begins with a full work period.
void Timers::updateRestTimer() {
  workSeconds = stored("savedWorkSec");
  workMinutes = stored("savedWorkMin");
  int& seconds = *restSeconds;
  int& minutes = *restMinutes;
  if (seconds != 0) {
    --seconds;
    playDontSleepPhone();
    Console::print(QStringLiteral("---------------------------- Rest: ") + QString::number(seconds));
  }
  if (minutes != 0 && seconds == 0) {
    seconds = 59;
    --minutes;
  }
  if (minutes == 0 && seconds == 0) {
    playRestFinished();
    // The due time is taken before the ticker is invalidated and handed to the next work phase, so
    // that phase is timed from the tick that ended the rest and not from the moment this code
    // finishes.
    const std::optional<qint64> due = updateTimer ? std::optional(updateTimer->lastDueMs()) : std::nullopt;
    if (updateTimer) updateTimer->invalidate();
    restSeconds = stored("savedRestSec");
    restMinutes = stored("savedRestMin");
    // A cycle counts as done after its rest, so the last rest is also counted down. With 3 cycles
    // the counter goes to 2, 1 and 0, and the third rest ends the workout.
    cycles = *cycles - 1;
    if (*cycles < 1) {
      if (updateTimer) updateTimer->invalidate();
      playWorkoutDone();
      // The counter is filled again at once, so the label shows the chosen number and the next
      // start has its cycles.
      cycles = stored("savedCycles");
      setSettingsButton(true, 1.0);
      setStartStopTitle(kStartGlyph);
      if (auto color = Bundle::color(QStringLiteral("ButtonsColor"))) {
        QAbstractButton* button = need(startStopOutlet, "startStopOutlet");
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, *color);
        button->setPalette(palette);
      }
      auto* alert = new AlertController(Bundle::localized(QStringLiteral("TitleWorkoutDone")), QString(),
                                        AlertController::Style::Alert);
      // The alert's action may run after the screen is gone; the QPointer is null by then and the
      // award is skipped.
      QPointer<Timers> self(this);
      alert->addAction(AlertController::Action(QStringLiteral("Ok"), AlertController::Action::Style::Cancel,
                                               [self](const AlertController::Action&) {
                                                 if (self) self->awardWorkoutDone();
                                               }));
      present(alert, true);
      Console::print(QStringLiteral("Done"));
    } else {
      startTicks(&Timers::updateWorkTimer, due);
    }
  }
  if (!logApplicationState()) return;
  need(cyclesLabel, "cyclesLabel")->setText(QString::number(cycles.value_or(0)));
  need(restSecondsLabel, "restSecondsLabel")->setText(twoDigits(restSeconds));
  need(restMinutesLabel, "restMinutesLabel")->setText(twoDigits(restMinutes));
}

// Runs when the end alert is answered, and silences the closing sound first. An award state of 1
// means it was given before, so the banner appears only the first time. The state is set in memory
// before saveAward is called for it.
void Timers::awardWorkoutDone() {
  if (audioPlayer_) audioPlayer_->stop();
  AppHandler& app = AppHandler::shared();
  if (app.award(kWorkoutAward) == 1) return;
  showAwardBanner(this, this, QStringLiteral("03-workout"), bannerTitle, bannerSubtitle,
                  AwardTapAction::OpenHomeScreen);
  app.award(kWorkoutAward) = 1;
  app.saveAward(kWorkoutAward);
}

// The leading :: picks the free function; without it the member of the same name would hide it.
void Timers::openHomeScreen() { ::openHomeScreen(kHomeTab, this); }

void Timers::onAwardBannerTap() { openHomeScreen(); }
