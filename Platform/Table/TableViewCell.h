// One row of a table view, reused as rows scroll in and out: a text label,
// an optional accessory on the right drawn in the cell's tint, and the
// selected and keyboard-focus looks. Interface files put one inside a table
// view as the prototype of its reuse identifier; the table makes more of the
// same class and copies the prototype's properties onto them.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QAbstractAnimation;
class TableViewCellLabel;

class TableViewCell : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString reuseIdentifier READ reuseIdentifier WRITE setReuseIdentifier)
  Q_PROPERTY(AccessoryType accessoryType READ accessoryType WRITE setAccessoryType)
  Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)
  // A colour asset by name; it follows the light and dark appearance.
  Q_PROPERTY(QString backgroundColorAsset READ backgroundColorAsset WRITE setBackgroundColorAsset)
 public:
  // The values a phone's accessory type has.
  enum class AccessoryType { None = 0, DisclosureIndicator = 1, Checkmark = 3 };
  Q_ENUM(AccessoryType)

  static constexpr int kMinimumHeight = 44;
  static constexpr int kHorizontalMargin = 16;
  static constexpr int kVerticalMargin = 11;
  static constexpr int kDeselectMs = 250;

  Q_INVOKABLE explicit TableViewCell(QWidget* parent = nullptr);

  QString reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(const QString& identifier) { reuseIdentifier_ = identifier; }

  TableViewCellLabel* textLabel() const { return textLabel_; }

  // A screen reader reports a row with the checkmark as checked.
  AccessoryType accessoryType() const { return accessory_; }
  void setAccessoryType(AccessoryType type);
  // An invalid colour means the palette's highlight colour.
  QColor tintColor() const { return tint_; }
  void setTintColor(const QColor& color);
  QColor effectiveTintColor() const;

  qreal cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(qreal radius);
  QString backgroundColorAsset() const { return backgroundAsset_; }
  void setBackgroundColorAsset(const QString& name);
  // The fill behind the content: the asset's colour, else the palette's base.
  QColor backgroundColor() const;

  bool isSelected() const { return selected_; }
  // Deselecting with animation fades the highlight out on the clock.
  void setSelected(bool selected, bool animated = false);
  bool showsFocus() const { return showsFocus_; }
  void setShowsFocus(bool shows);

  // Called when the table hands the cell out again for another row.
  virtual void prepareForReuse();

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int accessoryWidth() const;
  QRect labelRect(const QRect& bounds) const;
  void paintAccessory(QPainter& painter, const QRectF& box) const;

  QString reuseIdentifier_;
  TableViewCellLabel* textLabel_;
  AccessoryType accessory_ = AccessoryType::None;
  QColor tint_;
  qreal cornerRadius_ = 0;
  QString backgroundAsset_;
  bool selected_ = false;
  qreal highlight_ = 0;  // 0..1, how much of the selection look shows
  bool showsFocus_ = false;
  QAbstractAnimation* fade_ = nullptr;
};
