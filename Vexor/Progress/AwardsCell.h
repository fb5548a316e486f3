// A tile of the progress screen's award grid: the award's picture, laid out
// by AwardsCell.ui. The progress screen styles it; the tile only draws the
// picture it is given at its own size and lets the picture cast its shadow.
#pragma once

#include <QPointer>
#include <memory>

#include "AwardImageView.h"
#include "Collection/CollectionViewCell.h"

namespace Ui {
class AwardsCell;
}

class AwardsCell : public CollectionViewCell {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit AwardsCell(QWidget* parent = nullptr);
  ~AwardsCell() override;

  QPointer<AwardImageView> awardImage;

  // Shows the named picture in awardImage, drawn at the size the tile gives
  // it; an unknown name leaves the tile without a picture.
  void setImageName(const QString& name);
  QString imageName() const { return imageName_; }

 protected:
  QImage shadowShape() const override;
  QString shadowShapeKey() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void renderImage();

  QString imageName_;
  bool pending_ = false;  // the picture waits for the tile's first layout
  std::unique_ptr<Ui::AwardsCell> ui;
};
