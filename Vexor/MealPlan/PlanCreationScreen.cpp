/*
 * Runs plan creation from the loaded widgets to the stored plan. Loading writes a default gender
 * and unit into the shared AppHandler state, and later segment changes overwrite them and empty
 * the weight field. Accepting saves the parsed weight, the start date and the day texts that the
 * meal calendar later matches by string equality, then leaves the screen. The subclass must call
 * connectInterface from its loadView, because everything after it uses the outlets found there.
 */
#include "PlanCreationScreen.h"

#include <QAbstractButton>
#include <iterator>

#include "AppHandler.h"
#include "AwardGridHost.h"
#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Core/NotificationCenter.h"
#include "NotificationNames.h"
#include "OpenHomeScreen.h"
#include "PlanDate.h"
#include "Controls/SegmentedControl.h"
#include "Core/SettingsStore.h"
#include "Controls/TextField.h"
#include "Controls/ViewLayer.h"
#include "WeightText.h"
#include "Screens/Window.h"

// The start is taken here and is const, so a screen opened at 23:50 and accepted at 00:10 still
// counts its plan days from the earlier date.
PlanCreationScreen::PlanCreationScreen(const QString& defaultUnit, const QString& allowedCharacters, QWidget* parent)
    : Screen(parent),
      zeroDate_(Clock::instance().now()),
      defaultUnit_(defaultUnit),
      allowedCharacters_(allowedCharacters) {}

void PlanCreationScreen::connectInterface() {
  blueBackground = outlet<QWidget>("blueBackground");
  segGender = outlet<SegmentedControl>("segGender");
  bodyWeight = outlet<TextField>("bodyWeight");
  showMeButton = outlet<QAbstractButton>("showMeButton");
  buttonShadowView = outlet<QWidget>("buttonShadowView");

  bodyWeight->setShouldChangeCharacters([this](TextField* field, int start, int length, const QString& replacement) {
    return textFieldShouldChangeCharacters(field, start, length, replacement);
  });
  // The call is virtual and made when the signal arrives, so a subclass override such as the one
  // in NutritionEng runs first and then calls the base version.
  connect(segGender, &SegmentedControl::valueChanged, this, [this] { switchGender(segGender); });
  connect(showMeButton, &QAbstractButton::clicked, this, [this] {
    // Saving comes before leaving: the screen that shows next reads the plan from the shared
    // state.
    acceptButton(showMeButton);
    leaveAfterAccept();
  });
}

void PlanCreationScreen::viewDidLoad() {
  Screen::viewDidLoad();
  NotificationCenter::defaultCenter().addObserver(NotificationNames::updateShadowName, this,
                                                  [this] { updateShadow(); });
  AppHandler& app = AppHandler::shared();
  // The defaults are saved at once because the segment handlers run only on a change; a user who
  // touches neither control still gets a gender and a unit. Loading this screen therefore replaces
  // whatever was stored before.
  app.Gender = QStringLiteral("Female");
  app.saveGender();
  app.Measure = defaultUnit_;
  app.saveMeasure();
  ViewLayer::of(blueBackground)->setMaskedCorners(ViewLayer::MaxXMinY | ViewLayer::MaxXMaxY);
  setWeightButtonEnabled(showMeButton, false);
}

void PlanCreationScreen::updateShadow() {
  ViewLayer::of(buttonShadowView)->setShadowColor(Bundle::requiredColor(QStringLiteral("ShadowButton")));
  buttonShadowView->update();
}

void PlanCreationScreen::clearWeight() {
  bodyWeight->setText(QString());
  setWeightButtonEnabled(showMeButton, false);
}

void PlanCreationScreen::switchGender(SegmentedControl* sender) {
  Q_UNUSED(sender);
  AppHandler& app = AppHandler::shared();
  // An index other than 0 or 1, such as no selection, leaves the gender and the typed weight
  // alone.
  if (segGender->selectedSegmentIndex() == 0) {
    app.Gender = QStringLiteral("Female");
    app.saveGender();
    clearWeight();
  }
  if (segGender->selectedSegmentIndex() == 1) {
    app.Gender = QStringLiteral("Male");
    app.saveGender();
    clearWeight();
  }
}

bool PlanCreationScreen::textFieldShouldChangeCharacters(TextField* field, int start, int length,
                                                         const QString& replacement) {
  return filterWeightText(field, showMeButton, start, length, replacement, allowedCharacters_);
}

void PlanCreationScreen::acceptButton(QAbstractButton* sender) {
  Q_UNUSED(sender);
  endEditing();
  AppHandler& app = AppHandler::shared();
  // The number is stored without conversion, so it counts in whichever unit Measure holds; that is
  // why a unit change clears the field.
  app.Weight = parseWeight(bodyWeight->text());
  app.saveWeight();
  app.CurrentWeight = 0.0;
  app.saveCurrentWeight();
  app.ZeroDate = zeroDate_;
  app.saveZeroDate();
  savePlanDates();
}

namespace {
// The last twelve plan days go through the shared state's own saves.
void saveLateDay(AppHandler& app, int n) {
  // The save methods take no value, so the caller must put the day's text into app first.
  switch (n) {
    case 49: app.saveDay49(); break;
    case 50: app.saveDay50(); break;
    case 51: app.saveDay51(); break;
    case 52: app.saveDay52(); break;
    case 53: app.saveDay53(); break;
    case 54: app.saveDay54(); break;
    case 55: app.saveDay55(); break;
    case 56: app.saveDay56(); break;
    case 57: app.saveDay57(); break;
    case 58: app.saveDay58(); break;
    case 59: app.saveDay59(); break;
    case 60: app.saveDay60(); break;
    default: qFatal("saveLateDay: plan day %d is not one of the last twelve", n);
  }
}
}  // namespace

void PlanCreationScreen::savePlanDates() {
  AppHandler& app = AppHandler::shared();
  SettingsStore& store = SettingsStore::standard();
  // With a start on a Monday, day 1 is two days later, a Wednesday, and day 60 is 61 days later, a
  // Saturday.
  for (int n = 1; n <= 48; ++n) {
    app.day(n) = planDayText(zeroDate_, n);
    store.setString(AppHandler::dayKey(n), app.day(n));
    store.synchronize();
  }
  // The upper bound is tied to saveLateDay: raising kPlanDays above 60 without adding cases there
  // would end the program at day 61.
  for (int n = 49; n <= AppHandler::kPlanDays; ++n) {
    app.day(n) = planDayText(zeroDate_, n);
    saveLateDay(app, n);
  }
}

// The posts go out however the screen is left, with or without an accepted plan.
void PlanCreationScreen::viewWillDisappear(bool animated) {
  Screen::viewWillDisappear(animated);
  NotificationCenter& center = NotificationCenter::defaultCenter();
  center.post(NotificationNames::updateProgressLabelsName);
  center.post(NotificationNames::updateAwardsCollectionViewName);
  Screen* presenter = presentingScreen();
  // The cast gives null both for no presenter and for one without an award grid, so a root screen
  // skips the reload.
  if (auto* host = dynamic_cast<AwardGridHost*>(presenter)) {
    // After the current event, so the posts and the rest of the transition
    // come first; the block goes away with the presenter.
    Clock::instance().async(presenter, [host] { host->reloadAwardGrid(); });
  }
}

void PlanCreationScreen::leaveAfterAccept() {
  if (presentingScreen()) {
    dismiss(true);
    return;
  }
  Window* win = window();
  // The new plan is shown on the meal calendar. Its load also marks the plan
  // as made, so the next launch goes straight to the home tab bar instead of
  // through plan creation again (which would store its defaults over the
  // gender and unit just chosen).
  if (win && win->rootScreen() == this) openHomeScreen(mealCalendarTab());
}
