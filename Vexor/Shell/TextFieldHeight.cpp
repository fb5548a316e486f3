/*
 * Stores the height it is given, then hands it to applyHeight.
 */
#include "TextFieldHeight.h"

#include "ApplyHeight.h"

TextFieldHeight::TextFieldHeight(QWidget* parent) : TextField(parent) {}

void TextFieldHeight::setHeight(qreal height) {
  height_ = height;
  applyHeight(this, height);
}
