#include "Nutrition.h"

#include "Core/Bundle.h"
#include "WeightText.h"
#include "ui_Nutrition.h"

Nutrition::Nutrition(QWidget* parent)
    : PlanCreationScreen(QStringLiteral("kg"), WeightText::kDigitsPointComma, parent) {
  setObjectName(QStringLiteral("Nutrition"));
}

Nutrition::~Nutrition() = default;

void Nutrition::loadView() {
  // The generated code looks its texts up by id; the string tables load on
  // the bundle's first lookup.
  Bundle::hasLocalized(QStringLiteral("PlanCreationTitle"));
  ui = std::make_unique<Ui::Nutrition>();
  ui->setupUi(this);
  connectInterface();
}
