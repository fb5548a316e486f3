/*
 * Walks Qt's circular tab order once from the panel; visibility is judged relative to it, so it
 * may still be hidden.
 */
#include "Controls/FocusChain.h"

#include <QWidget>

namespace FocusChain {

QWidget* firstControlOf(QWidget* panel) {
  for (QWidget* w = panel->nextInFocusChain(); w && w != panel; w = w->nextInFocusChain()) {
    if (!panel->isAncestorOf(w)) continue;
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(panel)) return w;
  }
  return nullptr;
}

}  // namespace FocusChain
