/*
 * Builds the workout timer screen and ties its pickers to the counters and the settings store. A
 * picker asks this screen for its rows, and a chosen row goes through didSelectRow into a label, a
 * counter and two store keys, one for the value and one for the row. On load the path runs the
 * other way: stored rows are restored and clamped first, then counters and labels are filled from
 * them. The countdown works on the same counters and reads the stored values again to refill them,
 * so both sides must agree on the key names.
 */
#include "Timers.h"

#include <QAbstractButton>
#include <QLabel>

#include "Controls/Picker.h"
#include "Controls/ViewLayer.h"
#include "Core/Bundle.h"
#include "Core/SettingsStore.h"
#include "Desktop/AudioSession.h"
#include "Desktop/SoundPlayer.h"
#include "TimersTicker.h"
#include "ui_Timers.h"

namespace {

// The first five keys hold the chosen numbers and the five ending in Row hold the positions in the
// pickers' lists. The two differ wherever a list does not count from 0 in ones: 15 work seconds is
// stored as value 15 and row 3, and 4 cycles as value 4 and row 3.
const QString kSavedWorkSec = QStringLiteral("savedWorkSec");
const QString kSavedWorkMin = QStringLiteral("savedWorkMin");
const QString kSavedRestSec = QStringLiteral("savedRestSec");
const QString kSavedRestMin = QStringLiteral("savedRestMin");
const QString kSavedCycles = QStringLiteral("savedCycles");
const QString kSavedWorkSecRow = QStringLiteral("savedWorkSecRow");
const QString kSavedWorkMinRow = QStringLiteral("savedWorkMinRow");
const QString kSavedRestSecRow = QStringLiteral("savedRestSecRow");
const QString kSavedRestMinRow = QStringLiteral("savedRestMinRow");
const QString kSavedCyclesRow = QStringLiteral("savedCyclesRow");

// Both ends are included, and each number is padded with zeros to width: numbers(0, 50, 5, 2)
// gives the 11 texts "00", "05" up to "50". The step must be positive, or the loop would not move
// towards its end.
QStringList numbers(int from, int to, int step, int width) {
  QStringList texts;
  for (int n = from; n <= to; n += step) texts << QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
  return texts;
}

// A QPointer turns null when its widget is destroyed, so this catches an outlet that was never
// found as well as one that is already gone. qFatal ends the program with the outlet's name
// instead of letting a null pointer be used later.
template <class T>
T* need(const QPointer<T>& outlet, const char* name) {
  if (!outlet) qFatal("Timers: the outlet \"%s\" is missing", name);
  return outlet.data();
}

// A row's text as a whole decimal number; nothing when it is none.
std::optional<int> valueOf(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// A number object under key, or no key for an empty value.
void storeValue(SettingsStore& store, const QString& key, const std::optional<int>& value) {
  if (value)
    store.setInteger(key, *value);
  else
    store.remove(key);
}

// The restored row of a seconds picker: the stored one, except that a time
// of no minutes and no seconds shows the list's first step instead.
int restoredSecondsRow(qint64 savedSeconds, qint64 savedMinutes) {
  // With both rows at 0, as for a time of 00:00, the result is row 1, which is "05" in the work
  // list and "10" in the rest list. With minutes row 2 and seconds row 0 it stays 0, because 02:00
  // is a usable time.
  if (savedSeconds != 0) return int(savedSeconds);
  return savedMinutes != 0 ? 0 : 1;
}

}  // namespace

// The lists are filled here because loadView makes the pickers reload, and their row counts and
// titles come from these lists. Work seconds go in steps of 5 and rest seconds in steps of 10.
// Cycles start at 1, so row 0 there means one cycle, not none.
Timers::Timers(QWidget* parent)
    : Screen(parent),
      workSecondsData(numbers(0, 50, 5, 2)),
      workMinutesData(numbers(0, 10, 1, 2)),
      restSecondsData(numbers(0, 50, 10, 2)),
      restMinutesData(numbers(0, 10, 1, 2)),
      cyclesData(numbers(1, 10, 1, 1)),
      session(AudioSession::shared()),
      bannerTitle(Bundle::localized(QStringLiteral("BannerTitle"))),
      bannerSubtitle(Bundle::localized(QStringLiteral("CompletedAwardDescription3"))) {
  setObjectName(QStringLiteral("Timers"));
}

Timers::~Timers() = default;

// The outlets are looked up once the form has built its widgets, and they must be set before the
// pickers are connected: settingOf tells the pickers apart by comparing them with these pointers.
void Timers::loadView() {
  ui = std::make_unique<Ui::Timers>();
  ui->setupUi(this);

  settingsView = outlet<QWidget>("settingsView");
  blurEffect = outlet<QWidget>("blurEffect");
  startStopOutlet = outlet<QAbstractButton>("startStopOutlet");
  saveButtonOutlet = outlet<QAbstractButton>("saveButtonOutlet");
  settingsButtonOutlet = outlet<QAbstractButton>("settingsButtonOutlet");
  workSecondsPicker = outlet<Picker>("workSecondsPicker");
  workMinutesPicker = outlet<Picker>("workMinutesPicker");
  restSecondsPicker = outlet<Picker>("restSecondsPicker");
  restMinutesPicker = outlet<Picker>("restMinutesPicker");
  cyclesPicker = outlet<Picker>("cyclesPicker");
  workSecondsLabel = outlet<QLabel>("workSecondsLabel");
  workMinutesLabel = outlet<QLabel>("workMinutesLabel");
  restSecondsLabel = outlet<QLabel>("restSecondsLabel");
  restMinutesLabel = outlet<QLabel>("restMinutesLabel");
  cyclesLabel = outlet<QLabel>("cyclesLabel");

  // The data source goes in before the reload, so that the reload has something to ask for its
  // rows.
  for (Picker* picker : {workSecondsPicker.data(), workMinutesPicker.data(), restSecondsPicker.data(),
                         restMinutesPicker.data(), cyclesPicker.data()}) {
    picker->setDataSource(this);
    picker->setDelegate(this);
    picker->reloadAllComponents();
  }

  // Save and close both only close the panel, since didSelectRow has already stored each choice
  // when it was made.
  connect(startStopOutlet, &QAbstractButton::clicked, this, [this] { startStop(); });
  connect(settingsButtonOutlet, &QAbstractButton::clicked, this, [this] { settingsButton(); });
  connect(saveButtonOutlet, &QAbstractButton::clicked, this, [this] { closeSettings(); });
  connect(outlet<QAbstractButton>("closeSettingsButton"), &QAbstractButton::clicked, this, [this] { closeSettings(); });
}

// loadSavedRows must run before the counters are filled: it gives the row members their values,
// which are dereferenced here, and keeps them inside their lists, which data.at needs.
void Timers::viewDidLoad() {
  Screen::viewDidLoad();
  loadSavedRows();
  // The counters and labels follow the restored rows, so start counts down
  // what the pickers show. Only in memory: the store keeps what the user chose.
  const auto fill = [](std::optional<int>& value, QLabel* label, const QStringList& data, int row) {
    value = valueOf(data.at(row));
    label->setText(data.at(row));
  };
  fill(workSeconds, need(workSecondsLabel, "workSecondsLabel"), workSecondsData, *workSecondsRow);
  fill(workMinutes, need(workMinutesLabel, "workMinutesLabel"), workMinutesData, *workMinutesRow);
  fill(restSeconds, need(restSecondsLabel, "restSecondsLabel"), restSecondsData, *restSecondsRow);
  fill(restMinutes, need(restMinutesLabel, "restMinutesLabel"), restMinutesData, *restMinutesRow);
  fill(cycles, need(cyclesLabel, "cyclesLabel"), cyclesData, *cyclesRow);

  setSettingsButton(true, 1.0);
  QWidget* blur = need(blurEffect, "blurEffect");
  // The opacity is set to 0 as well as hiding the widget, because the panel's fade starts from the
  // opacity the blur has at that moment. Left at 1, the first opening would show no fade.
  blur->hide();
  ViewLayer::of(blur)->setOpacity(0.0);
  QWidget* panel = need(settingsView, "settingsView");
  panel->hide();
  ViewLayer::of(panel)->setOpacity(0.0);
  setStartStopTitle(kStartGlyph);
}

void Timers::viewWillAppear(bool animated) { Screen::viewWillAppear(animated); }

// The blur is raised first and the panel after it, so the panel ends on top; the other way round
// the blur would cover the controls. The panel takes its preferred size, held between its minimum
// and maximum, and is centred in the screen.
void Timers::viewDidLayoutSubviews() {
  QWidget* blur = need(blurEffect, "blurEffect");
  QWidget* panel = need(settingsView, "settingsView");
  blur->setGeometry(rect());
  blur->raise();
  QRect frame(QPoint(), panel->sizeHint().expandedTo(panel->minimumSize()).boundedTo(panel->maximumSize()));
  frame.moveCenter(rect().center());
  panel->setGeometry(frame);
  panel->raise();
}

// ---- the pickers --------------------------------------------------------------------------

Timers::Setting Timers::settingOf(Picker* picker) const {
  // Each outlet is tested for null first, so a null picker cannot match a missing outlet. Whatever
  // matches none of the four time pickers counts as the cycles picker.
  if (workSecondsPicker && picker == workSecondsPicker) return Setting::WorkSeconds;
  if (workMinutesPicker && picker == workMinutesPicker) return Setting::WorkMinutes;
  if (restSecondsPicker && picker == restSecondsPicker) return Setting::RestSeconds;
  if (restMinutesPicker && picker == restMinutesPicker) return Setting::RestMinutes;
  return Setting::Cycles;
}

// Hands out a reference to a member list, valid as long as the screen lives. The cycles case
// leaves the switch so that the function ends in a return on every path.
const QStringList& Timers::dataOf(Setting setting) const {
  switch (setting) {
    case Setting::WorkSeconds:
      return workSecondsData;
    case Setting::WorkMinutes:
      return workMinutesData;
    case Setting::RestSeconds:
      return restSecondsData;
    case Setting::RestMinutes:
      return restMinutesData;
    case Setting::Cycles:
      break;
  }
  return cyclesData;
}

int Timers::numberOfComponents(Picker* picker) {
  Q_UNUSED(picker);
  return 1;
}

int Timers::numberOfRows(Picker* picker, int component) {
  Q_UNUSED(component);
  return int(dataOf(settingOf(picker)).size());
}

QString Timers::titleForRow(Picker* picker, int row, int component) {
  Q_UNUSED(component);
  // value() gives an empty string for a row outside the list, where at() would assert.
  return dataOf(settingOf(picker)).value(row);
}

// A choice takes effect at once: choosing row 3 of the work seconds shows "15", sets the counter
// to 15 and stores value 15 and row 3. A row outside the list gives an empty text, so the counter
// becomes empty and its value key is removed. The row has to be stored before the buttons are
// updated, because their state is worked out from the stored rows.
void Timers::didSelectRow(Picker* picker, int row, int component) {
  Q_UNUSED(component);
  const Setting setting = settingOf(picker);
  const QString text = dataOf(setting).value(row);
  const std::optional<int> value = valueOf(text);
  SettingsStore& store = SettingsStore::standard();
  switch (setting) {
    case Setting::WorkSeconds:
      need(workSecondsLabel, "workSecondsLabel")->setText(text);
      workSeconds = value;
      saveWorkTime();
      store.setInteger(kSavedWorkSecRow, row);
      break;
    case Setting::WorkMinutes:
      need(workMinutesLabel, "workMinutesLabel")->setText(text);
      workMinutes = value;
      saveWorkTime();
      store.setInteger(kSavedWorkMinRow, row);
      break;
    case Setting::RestSeconds:
      need(restSecondsLabel, "restSecondsLabel")->setText(text);
      restSeconds = value;
      saveRestTime();
      store.setInteger(kSavedRestSecRow, row);
      break;
    case Setting::RestMinutes:
      need(restMinutesLabel, "restMinutesLabel")->setText(text);
      restMinutes = value;
      saveRestTime();
      store.setInteger(kSavedRestMinRow, row);
      break;
    case Setting::Cycles:
      need(cyclesLabel, "cyclesLabel")->setText(text);
      cycles = value;
      storeValue(store, kSavedCycles, cycles);
      store.synchronize();
      store.setInteger(kSavedCyclesRow, row);
      break;
  }
  updateStartAndSaveButtons();
}

// ---- the stored settings ------------------------------------------------------------------

void Timers::saveWorkTime() {
  // Seconds and minutes are written together, so the stored pair matches the counters even though
  // only one picker moved.
  SettingsStore& store = SettingsStore::standard();
  storeValue(store, kSavedWorkSec, workSeconds);
  storeValue(store, kSavedWorkMin, workMinutes);
  store.synchronize();
}

void Timers::saveRestTime() {
  SettingsStore& store = SettingsStore::standard();
  storeValue(store, kSavedRestSec, restSeconds);
  storeValue(store, kSavedRestMin, restMinutes);
  store.synchronize();
}

// Start and save are usable only when work and rest both last longer than zero. Row 0 is "00" in
// all four time lists, so a row other than 0 means a time other than 0. Work of 00:05 with rest of
// 00:00 leaves both buttons disabled at half opacity. Cycles need no test, as their list starts at
// 1.
void Timers::updateStartAndSaveButtons() {
  const SettingsStore& store = SettingsStore::standard();
  const bool work = store.integer(kSavedWorkSecRow) != 0 || store.integer(kSavedWorkMinRow) != 0;
  const bool rest = store.integer(kSavedRestSecRow) != 0 || store.integer(kSavedRestMinRow) != 0;
  QAbstractButton* start = need(startStopOutlet, "startStopOutlet");
  QAbstractButton* save = need(saveButtonOutlet, "saveButtonOutlet");
  const bool usable = work && rest;
  start->setEnabled(usable);
  save->setEnabled(usable);
  ViewLayer::of(start)->setOpacity(usable ? 1.0 : 0.5);
  ViewLayer::of(save)->setOpacity(usable ? 1.0 : 0.5);
}

// Runs on load and again each time the panel opens. It sets the row members and moves the pickers,
// but leaves counters and labels alone; viewDidLoad fills those itself afterwards.
void Timers::loadSavedRows() {
  const SettingsStore& store = SettingsStore::standard();
  const qint64 workSecRow = store.integer(kSavedWorkSecRow);
  const qint64 workMinRow = store.integer(kSavedWorkMinRow);
  workSecondsRow = restoredSecondsRow(workSecRow, workMinRow);
  workMinutesRow = int(workMinRow);
  const qint64 restSecRow = store.integer(kSavedRestSecRow);
  const qint64 restMinRow = store.integer(kSavedRestMinRow);
  restSecondsRow = restoredSecondsRow(restSecRow, restMinRow);
  restMinutesRow = int(restMinRow);
  cyclesRow = int(store.integer(kSavedCyclesRow));

  // Only the pickers write these rows, but the settings file is the user's
  // to edit: a row outside its list falls back to the list's first row.
  const auto clampRow = [](std::optional<int>& row, const QStringList& data) {
    // The work seconds list has 11 entries, so row 10 is kept, while 11 or -1 becomes 0. This
    // follows the first-step rule above, so a clamped seconds row can still end up at "00".
    if (*row < 0 || *row >= data.size()) row = 0;
  };
  clampRow(workSecondsRow, workSecondsData);
  clampRow(workMinutesRow, workMinutesData);
  clampRow(restSecondsRow, restSecondsData);
  clampRow(restMinutesRow, restMinutesData);
  clampRow(cyclesRow, cyclesData);

  // The pickers are moved only after clamping, so each is given a row its list has.
  need(workSecondsPicker, "workSecondsPicker")->selectRow(*workSecondsRow, 0, true);
  need(workMinutesPicker, "workMinutesPicker")->selectRow(*workMinutesRow, 0, true);
  need(restSecondsPicker, "restSecondsPicker")->selectRow(*restSecondsRow, 0, true);
  need(restMinutesPicker, "restMinutesPicker")->selectRow(*restMinutesRow, 0, true);
  need(cyclesPicker, "cyclesPicker")->selectRow(*cyclesRow, 0, true);
}
