// Two screens side by side in one tab, as the tablet layout shows the meal
// calendar beside the meal reminders. Both load, appear and disappear with
// the container.
#pragma once

#include <QPointer>

#include "Screens/Screen.h"

class SplitScreen : public Screen {
  Q_OBJECT
 public:
  // Takes both screens; the leading one gets leadingStretch parts of the
  // width, the trailing one trailingStretch parts.
  SplitScreen(Screen* leading, Screen* trailing, int leadingStretch = 1, int trailingStretch = 1,
              QWidget* parent = nullptr);

  Screen* leadingScreen() const { return leading_; }
  Screen* trailingScreen() const { return trailing_; }

 protected:
  void loadView() override;
  QList<Screen*> appearanceChildren() const override;

 private:
  QPointer<Screen> leading_;
  QPointer<Screen> trailing_;
  int leadingStretch_;
  int trailingStretch_;
};
