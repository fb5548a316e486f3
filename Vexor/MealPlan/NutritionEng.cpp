#include "NutritionEng.h"

#include "AppHandler.h"
#include "Core/Bundle.h"
#include "Controls/SegmentedControl.h"
#include "Core/SettingsStore.h"
#include "WeightText.h"
#include "ui_NutritionEng.h"

NutritionEng::NutritionEng(QWidget* parent)
    : PlanCreationScreen(QStringLiteral("lb"), WeightText::kDigitsPoint, parent) {
  setObjectName(QStringLiteral("NutritionEng"));
}

NutritionEng::~NutritionEng() = default;

void NutritionEng::loadView() {
  // The generated code looks its texts up by id; the string tables load on
  // the bundle's first lookup.
  Bundle::hasLocalized(QStringLiteral("PlanCreationTitle"));
  ui = std::make_unique<Ui::NutritionEng>();
  ui->setupUi(this);
  connectInterface();
  segKgLb = outlet<SegmentedControl>("segKgLb");
  connect(segKgLb, &SegmentedControl::valueChanged, this, [this] { switchKgLb(segKgLb); });
}

void NutritionEng::switchGender(SegmentedControl* sender) {
  // Nothing reads it back; it is written without a synchronize of its own.
  SettingsStore::standard().setInteger(QStringLiteral("chosenGender"), sender->selectedSegmentIndex());
  PlanCreationScreen::switchGender(sender);
}

void NutritionEng::switchKgLb(SegmentedControl* sender) {
  Q_UNUSED(sender);
  AppHandler& app = AppHandler::shared();
  if (segKgLb->selectedSegmentIndex() == 0) {
    app.Measure = QStringLiteral("lb");
    app.saveMeasure();
    clearWeight();
  }
  if (segKgLb->selectedSegmentIndex() == 1) {
    app.Measure = QStringLiteral("kg");
    app.saveMeasure();
    clearWeight();
  }
}
