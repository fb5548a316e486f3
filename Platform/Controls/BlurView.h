// A full-size overlay that shows what lies beneath it blurred and tinted,
// like a frosted pane. It shows what is beneath as it is now: every paint
// draws the widgets under this view afresh (its parent, the siblings
// stacked below it, and so on up to the window or to the first opaque
// screen that covers it), so a change underneath shows through at once and
// a widget hidden meanwhile is gone from it. Widgets stacked above the view
// are never part of it.
#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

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

  // What lies beneath the view now, blurred, without the tint; at a fraction
  // of the view's size (the blur would hide the finer detail anyway).
  QImage blurredBackdrop() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void paintBeneath(QPainter& painter) const;

  QString tintAsset_;
  qreal blurRadius_ = 16;
  bool followUpAsked_ = false;
};
