// A screen with nothing on it but its title, standing in for a scene whose
// own screen is not part of the app yet.
#pragma once

#include "Screens/Screen.h"

class PlaceholderScreen : public Screen {
  Q_OBJECT
 public:
  explicit PlaceholderScreen(const QString& title, QWidget* parent = nullptr);

 protected:
  void loadView() override;

 private:
  QString title_;
};
