// What the user sees while the app starts: the app's icon on the
// app's background, painted before the launch pause begins.
#pragma once

#include <QPixmap>
#include <QWidget>

class LaunchScreen : public QWidget {
  Q_OBJECT
 public:
  explicit LaunchScreen(QWidget* parent = nullptr);
  // Shows the screen and makes sure its first frame is painted.
  void showAndPaint();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap icon_;
  QColor background_;
};
