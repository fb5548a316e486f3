// The weight record the portion calculator works on for a male user: the
// plan's start weight in the user's unit and the values of the last
// calculation (the stage subtracted and the unit factor used).
#pragma once

class Male {
 public:
  explicit Male(double startWeight);

  double weight;
  double minus = 0.0;
  double measurement = 0.0;
  double lb = 0.453592;  // kilograms per pound
  double kg = 1.0;       // kilograms per kilogram
};
