// The plan-creation screen in kilograms: gender and body weight, the weight
// field taking digits, points and commas.
#pragma once

#include <memory>

#include "PlanCreationScreen.h"

namespace Ui {
class Nutrition;
}

class Nutrition : public PlanCreationScreen {
  Q_OBJECT
 public:
  explicit Nutrition(QWidget* parent = nullptr);
  ~Nutrition() override;

 protected:
  void loadView() override;

 private:
  std::unique_ptr<Ui::Nutrition> ui;
};
