// A panel whose interface file gives it a shadow, a border and rounded
// corners (which also clip its content). The shadow properties read and
// write the widget's layer directly; the others are kept here and applied
// to the layer when they change.
#pragma once

#include <QColor>
#include <QSizeF>
#include <QWidget>

class DesignableView : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qreal shadowRadius READ shadowRadius WRITE setShadowRadius)
  Q_PROPERTY(float shadowOpacity READ shadowOpacity WRITE setShadowOpacity)
  Q_PROPERTY(QSizeF shadowOffset READ shadowOffset WRITE setShadowOffset)
  Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor)
  Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth)
  Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
  Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)
  // Colour assets by name, which follow the light and dark appearance.
  Q_PROPERTY(QString backgroundColorAsset READ backgroundColorAsset WRITE setBackgroundColorAsset)
  Q_PROPERTY(QString shadowColorAsset READ shadowColorAsset WRITE setShadowColorAsset)
  Q_PROPERTY(QString borderColorAsset READ borderColorAsset WRITE setBorderColorAsset)
 public:
  explicit DesignableView(QWidget* parent = nullptr);

  qreal shadowRadius() const;
  void setShadowRadius(qreal radius);
  float shadowOpacity() const;
  void setShadowOpacity(float opacity);
  QSizeF shadowOffset() const;
  void setShadowOffset(const QSizeF& offset);

  QColor shadowColor() const { return shadowColor_; }
  void setShadowColor(const QColor& color);
  qreal borderWidth() const { return borderWidth_; }
  void setBorderWidth(qreal width);
  QColor borderColor() const { return borderColor_; }
  void setBorderColor(const QColor& color);
  qreal cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(qreal radius);

  QString backgroundColorAsset() const { return backgroundAsset_; }
  void setBackgroundColorAsset(const QString& name);
  QString shadowColorAsset() const { return shadowAsset_; }
  void setShadowColorAsset(const QString& name);
  QString borderColorAsset() const { return borderAsset_; }
  void setBorderColorAsset(const QString& name);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void applyLayerColor();
  void applyCornerRadius();
  void applyAssets();

  QColor shadowColor_ = Qt::transparent;
  qreal borderWidth_ = 0;
  QColor borderColor_ = Qt::transparent;
  qreal cornerRadius_ = 0;
  QString backgroundAsset_;
  QString shadowAsset_;
  QString borderAsset_;
};
