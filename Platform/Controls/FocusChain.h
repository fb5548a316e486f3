// Keyboard focus helpers for panels that appear over a screen.
#pragma once

class QWidget;

namespace FocusChain {

// The first control inside panel a keyboard user can reach, in tab order;
// null when it holds none.
QWidget* firstControlOf(QWidget* panel);

}  // namespace FocusChain
