// The look a widget carries beyond what Qt widgets offer: alpha, a background
// colour, rounded (optionally only some) corners that may clip the content,
// a border and a soft shadow. One ViewLayer is attached to a widget on first
// use and applies all of it in one place, as a graphics effect.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class ViewLayerEffect;

class ViewLayer : public QObject {
  Q_OBJECT
 public:
  enum Corner { MinXMinY = 1, MaxXMinY = 2, MinXMaxY = 4, MaxXMaxY = 8, AllCorners = 15 };

  ~ViewLayer() override;

  // The layer of a widget, created the first time it is asked for.
  static ViewLayer* of(QWidget* widget);
  static ViewLayer* existing(const QWidget* widget);

  QWidget* widget() const { return widget_; }

  qreal opacity() const { return opacity_; }
  void setOpacity(qreal alpha);
  QColor backgroundColor() const { return background_; }
  void setBackgroundColor(const QColor& color);
  qreal cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(qreal radius);
  int maskedCorners() const { return maskedCorners_; }
  void setMaskedCorners(int corners);
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool masks);
  qreal borderWidth() const { return borderWidth_; }
  void setBorderWidth(qreal width);
  QColor borderColor() const { return borderColor_; }
  void setBorderColor(const QColor& color);
  QColor shadowColor() const { return shadowColor_; }
  void setShadowColor(const QColor& color);
  float shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(float opacity);
  qreal shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(qreal radius);
  QPointF shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(const QPointF& offset);

  // The outline of the widget with the layer's rounded corners.
  QPainterPath outline(const QRectF& rect) const;

 private:
  explicit ViewLayer(QWidget* widget);
  void apply();

  QWidget* widget_;
  QPointer<ViewLayerEffect> effect_;
  qreal opacity_ = 1.0;
  QColor background_ = Qt::transparent;
  qreal cornerRadius_ = 0;
  int maskedCorners_ = AllCorners;
  bool masksToBounds_ = false;
  qreal borderWidth_ = 0;
  QColor borderColor_ = Qt::black;
  QColor shadowColor_ = Qt::black;
  float shadowOpacity_ = 0;
  qreal shadowRadius_ = 3;
  QPointF shadowOffset_ = QPointF(0, -3);
  friend class ViewLayerEffect;
};
