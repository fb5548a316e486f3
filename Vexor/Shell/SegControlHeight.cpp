/*
 * Keeps the height for reading back and passes it to applyHeight.
 */
#include "SegControlHeight.h"

#include "ApplyHeight.h"

SegControlHeight::SegControlHeight(QWidget* parent) : SegmentedControl(parent) {}

void SegControlHeight::setHeight(qreal height) {
  height_ = height;
  applyHeight(this, height);
}
