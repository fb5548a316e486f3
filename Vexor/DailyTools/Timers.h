// The workout timer tab: an interval workout of a work period and a rest
// period, repeated for a number of cycles, counted down once a second with
// sounds, ending in an alert and the workout award. Its five settings are
// chosen on pickers in a panel that fades in over a full-screen blur.
//
// Its members are spread over several files: Timers.cpp (load, layout, the
// pickers and the stored settings), TimersSettings.cpp (the settings panel)
// and TimersRun.cpp (the countdown, sounds, the end alert and the award).
#pragma once

#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

#include "AwardBannerDelegate.h"
#include "Controls/PickerDataSource.h"
#include "Controls/PickerDelegate.h"
#include "Screens/Screen.h"

class AudioSession;
class ClockTimer;
class Picker;
class QAbstractAnimation;
class QAbstractButton;
class QLabel;
class SoundPlayer;
class TimersTicker;

namespace Ui {
class Timers;
}

class Timers : public Screen, public PickerDataSource, public PickerDelegate, public AwardBannerDelegate {
  Q_OBJECT
 public:
  // The glyph font of the start/stop button and its two glyphs.
  static inline const QString kGlyphFontFamily = QStringLiteral("Font Awesome 5 Free");
  static constexpr int kGlyphSize = 70;
  static constexpr char16_t kStartGlyph = 0xF144;  // play-circle
  static constexpr char16_t kStopGlyph = 0xF28D;   // stop-circle

  explicit Timers(QWidget* parent = nullptr);
  ~Timers() override;

  // The pickers' data source and delegate; one screen serves all five.
  int numberOfComponents(Picker* picker) override;
  int numberOfRows(Picker* picker, int component) override;
  QString titleForRow(Picker* picker, int row, int component) override;
  void didSelectRow(Picker* picker, int row, int component) override;

  // The settings.
  void saveWorkTime();
  void saveRestTime();
  void loadSavedRows();
  void updateStartAndSaveButtons();

  // The settings panel.
  void settingsButton();
  void closeSettings();
  void delayHidden();
  void setSettingsAlpha(qreal alpha);
  void fadeInSettings();
  void fadeOutSettings();

  // The run.
  void startStop();
  void updateWorkTimer();
  void updateRestTimer();
  void configureAudioSession();
  void playSound(const QString& name);
  void playDontSleepPhone();
  void playSetFinished();
  void playRestFinished();
  void playWorkoutDone();
  void awardWorkoutDone();
  void openHomeScreen();
  void onAwardBannerTap();

  // The counters: the chosen values, and during a run what remains.
  std::optional<int> workSeconds = 0;
  std::optional<int> workMinutes = 0;
  std::optional<int> restSeconds = 0;
  std::optional<int> restMinutes = 0;
  std::optional<int> cycles = 0;
  // The rows the restore step chose.
  std::optional<int> workSecondsRow;
  std::optional<int> workMinutesRow;
  std::optional<int> restSecondsRow;
  std::optional<int> restMinutesRow;
  std::optional<int> cyclesRow;

  const QStringList workSecondsData;
  const QStringList workMinutesData;
  const QStringList restSecondsData;
  const QStringList restMinutesData;
  const QStringList cyclesData;

  // The tick timer; it stays here, invalid, once stopped.
  QPointer<TimersTicker> updateTimer;
  SoundPlayer* audioPlayer() const { return audioPlayer_.get(); }

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  QPointer<QWidget> settingsView;
  QPointer<QWidget> blurEffect;
  QPointer<QAbstractButton> startStopOutlet;
  QPointer<QAbstractButton> saveButtonOutlet;
  QPointer<QAbstractButton> settingsButtonOutlet;
  QPointer<Picker> workSecondsPicker;
  QPointer<Picker> workMinutesPicker;
  QPointer<Picker> restSecondsPicker;
  QPointer<Picker> restMinutesPicker;
  QPointer<Picker> cyclesPicker;
  QPointer<QLabel> workSecondsLabel;
  QPointer<QLabel> workMinutesLabel;
  QPointer<QLabel> restSecondsLabel;
  QPointer<QLabel> restMinutesLabel;
  QPointer<QLabel> cyclesLabel;

 private:
  enum class Setting { WorkSeconds, WorkMinutes, RestSeconds, RestMinutes, Cycles };
  Setting settingOf(Picker* picker) const;
  const QStringList& dataOf(Setting setting) const;
  void setStartStopTitle(char16_t glyph);
  void setSettingsButton(bool enabled, qreal alpha);
  void fadeSettings(qreal to, void (Timers::*body)());
  // Starts the tick that calls step, one interval after anchorMs (now when
  // not given), in place of the one running.
  void startTicks(void (Timers::*step)(), std::optional<qint64> anchorMs = std::nullopt);
  // Logs the application's state; false when it is none of the three the
  // labels are updated in.
  bool logApplicationState();

  std::unique_ptr<SoundPlayer> audioPlayer_;
  AudioSession& session;
  const QString bannerTitle;
  const QString bannerSubtitle;

  QPointer<QAbstractAnimation> settingsFade_;

  std::unique_ptr<Ui::Timers> ui;
};
