// What a picker tells the object that drives it: the text of each row, and
// the row the user chose. Rows the app selects itself are not reported.
#pragma once

#include <QString>

class Picker;

class PickerDelegate {
 public:
  virtual ~PickerDelegate() = default;
  virtual QString titleForRow(Picker* picker, int row, int component) = 0;
  virtual void didSelectRow(Picker* picker, int row, int component) = 0;
};
