// A button whose interface file rounds its corners (clipping its content)
// and may give it a filled background from a colour asset.
#pragma once

#include <QPushButton>

class ButtonStyle : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)
  Q_PROPERTY(QString backgroundColorAsset READ backgroundColorAsset WRITE setBackgroundColorAsset)
 public:
  explicit ButtonStyle(QWidget* parent = nullptr);

  qreal cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(qreal radius);
  QString backgroundColorAsset() const { return backgroundAsset_; }
  void setBackgroundColorAsset(const QString& name);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void applyCornerRadius();
  void applyBackground();

  qreal cornerRadius_ = 0;
  QString backgroundAsset_;
  bool styledDark_ = false;
};
