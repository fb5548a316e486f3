// The picture of an award tile, with the alpha the faded look gives it. The
// tile draws the alpha itself rather than through a graphics effect: a grid
// shows twenty-odd faded pictures at once, and an effect per picture would
// draw each of them twice on every paint.
#pragma once

#include <QLabel>

class AwardImageView : public QLabel {
  Q_OBJECT
 public:
  explicit AwardImageView(QWidget* parent = nullptr);

  qreal alpha() const { return alpha_; }
  void setAlpha(qreal alpha);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal alpha_ = 1.0;
};
