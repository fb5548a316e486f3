// What a picker asks of the object that fills it: how many components
// (columns) it has and how many rows each one holds.
#pragma once

class Picker;

class PickerDataSource {
 public:
  virtual ~PickerDataSource() = default;
  virtual int numberOfComponents(Picker* picker) = 0;
  virtual int numberOfRows(Picker* picker, int component) = 0;
};
