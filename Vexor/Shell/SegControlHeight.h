// A segmented control whose interface file sets its height; it grows or
// shrinks about its centre.
#pragma once

#include "Controls/SegmentedControl.h"

class SegControlHeight : public SegmentedControl {
  Q_OBJECT
  Q_PROPERTY(qreal height READ heightValue WRITE setHeight)
 public:
  explicit SegControlHeight(QWidget* parent = nullptr);
  qreal heightValue() const { return height_; }
  void setHeight(qreal height);

 private:
  qreal height_ = 46.0;
};
