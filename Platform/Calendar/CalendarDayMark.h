// A filled round (or rounded) shape inside a day cell: a selection disc,
// today's marker, a plan-day dot. It paints itself with a single fill, and
// its cell's shadow follows its outline, so a page of cells needs no
// graphics effect at all.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QString>
#include <QWidget>

class CalendarDayMark : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
  // A colour asset by name, which follows the light and dark appearance.
  Q_PROPERTY(QString backgroundColorAsset READ backgroundColorAsset WRITE setBackgroundColorAsset)
  // Negative: as round as the shape allows (a disc when it is square).
  Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)
 public:
  explicit CalendarDayMark(QWidget* parent = nullptr);

  // An invalid colour means none: nothing is painted.
  QColor backgroundColor() const { return color_; }
  void setBackgroundColor(const QColor& color);
  QString backgroundColorAsset() const { return asset_; }
  void setBackgroundColorAsset(const QString& name);
  qreal cornerRadius() const { return radius_; }
  void setCornerRadius(qreal radius);

  // The painted shape in the mark's own coordinates.
  QPainterPath outline() const;
  qreal effectiveRadius() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void applyAsset();

  QColor color_;
  QString asset_;
  qreal radius_ = -1;
};
