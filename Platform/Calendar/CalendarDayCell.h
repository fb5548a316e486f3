// A day cell of the month calendar, reused as pages scroll: subclasses lay
// out their own content. The cell carries the layer look the calendar's
// delegates style (a soft shadow under its marks, whether it takes clicks)
// and paints that shadow itself, from a cache, instead of through a
// graphics effect.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>

class CalendarDayCell : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString reuseIdentifier READ reuseIdentifier WRITE setReuseIdentifier)
 public:
  Q_INVOKABLE explicit CalendarDayCell(QWidget* parent = nullptr);

  QString reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(const QString& identifier) { reuseIdentifier_ = identifier; }

  // A cell that takes no clicks cannot be selected or highlighted by the user.
  bool isUserInteractionEnabled() const { return interaction_; }
  void setUserInteractionEnabled(bool enabled) { interaction_ = enabled; }

  // The shadow follows the outlines of the cell's shown CalendarDayMark
  // children. An opacity above 1 counts as 1; masking to the bounds hides
  // the shadow, as clipping a layer does.
  QColor shadowColor() const { return shadowColor_; }
  void setShadowColor(const QColor& color);
  float shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(float opacity);
  qreal shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(qreal radius);
  QPointF shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(const QPointF& offset);
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool masks);
  bool showsShadow() const;

  // Called when the calendar hands the cell out again for another date.
  virtual void prepareForReuse() {}

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void paintShadow(QPainter& painter);

  QString reuseIdentifier_;
  bool interaction_ = true;
  QColor shadowColor_ = Qt::black;
  float shadowOpacity_ = 0;
  qreal shadowRadius_ = 3;
  QPointF shadowOffset_ = QPointF(0, -3);
  bool masksToBounds_ = false;
};
