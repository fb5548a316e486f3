// The plan-creation screen in pounds, with a switch to kilograms; its weight
// field takes digits and points only.
#pragma once

#include <QPointer>
#include <memory>

#include "PlanCreationScreen.h"

namespace Ui {
class NutritionEng;
}

class NutritionEng : public PlanCreationScreen {
  Q_OBJECT
 public:
  explicit NutritionEng(QWidget* parent = nullptr);
  ~NutritionEng() override;

  // Also keeps the chosen segment under "chosenGender", unsynchronized.
  void switchGender(SegmentedControl* sender) override;
  // The unit segments changed: "lb" or "kg", saved; nothing is converted.
  void switchKgLb(SegmentedControl* sender);

 protected:
  void loadView() override;

 private:
  std::unique_ptr<Ui::NutritionEng> ui;
  QPointer<SegmentedControl> segKgLb;
};
