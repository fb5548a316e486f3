// A full-size overlay that shows what lies beneath it blurred and tinted,
// like a frosted pane. It takes its picture of the widgets below it when it
// is shown or resized; it does not follow changes underneath while shown.
#pragma once

#include <QImage>
#include <QWidget>

class BlurView : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString tintColorAsset READ tintColorAsset WRITE setTintColorAsset)
  Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius)
 public:
  explicit BlurView(QWidget* parent = nullptr);

  QString tintColorAsset() const { return tintAsset_; }
  void setTintColorAsset(const QString& name);
  qreal blurRadius() const { return blurRadius_; }
  void setBlurRadius(qreal radius);

  // Takes the picture of what lies beneath anew.
  void refreshSnapshot();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString tintAsset_;
  qreal blurRadius_ = 16;
  QImage snapshot_;
  bool capturing_ = false;
};
