// One item of a collection view, reused as items scroll in and out:
// subclasses lay out their own content. The cell carries the layer look the
// app styles it with (a soft shadow cast by its content, painted from a
// cache rather than through a graphics effect), and an alpha and a
// transform of the whole cell, which only an animation changes: while
// either differs from its resting value the cell is drawn as a snapshot,
// faded and transformed about its centre.
//
// Interface files put one inside a collection view as the prototype of its
// reuse identifier; the view makes more of the same class.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QTransform>
#include <QWidget>
#include <optional>

class CollectionViewCellEffect;

class CollectionViewCell : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString reuseIdentifier READ reuseIdentifier WRITE setReuseIdentifier)
 public:
  Q_INVOKABLE explicit CollectionViewCell(QWidget* parent = nullptr);
  ~CollectionViewCell() override;

  QString reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(const QString& identifier) { reuseIdentifier_ = identifier; }

  // The layer's shadow. An opacity above 1 counts as 1; masking to the
  // bounds hides the shadow, as clipping a layer does.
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

  // The whole cell's alpha and transform (about its centre).
  qreal alpha() const { return alpha_; }
  void setAlpha(qreal alpha);
  QTransform transform() const { return transform_; }
  void setTransform(const QTransform& transform);

  // What a screen reader hears besides the accessible name and description:
  // whether the item counts as checked. Empty: the item is not checkable.
  std::optional<bool> accessibilityChecked() const { return checked_; }
  void setAccessibilityChecked(std::optional<bool> checked);

  // Called when the view hands the cell out again for another item.
  virtual void prepareForReuse() {}

 protected:
  // The coverage that casts the shadow, cell-sized in device pixels, and a
  // key that names it for the cache (equal keys, equal shapes). By default
  // the whole cell.
  virtual QImage shadowShape() const;
  virtual QString shadowShapeKey() const;
  // Asks for the shadow to be drawn again, after the shape changed.
  void shadowShapeChanged() { update(); }

  void paintEvent(QPaintEvent* event) override;

 private:
  void applyEffect();

  QString reuseIdentifier_;
  QColor shadowColor_ = Qt::black;
  float shadowOpacity_ = 0;
  qreal shadowRadius_ = 3;
  QPointF shadowOffset_ = QPointF(0, -3);
  bool masksToBounds_ = false;
  qreal alpha_ = 1.0;
  QTransform transform_;
  std::optional<bool> checked_;
  QPointer<CollectionViewCellEffect> effect_;
};
