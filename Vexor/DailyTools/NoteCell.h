// One row of the tips list: the tip's picture on the left, its text beside
// it, wrapped to the row's width. Its layout comes from NoteCell.ui; the row
// is as tall as the text needs.
#pragma once

#include <QPointer>
#include <memory>

#include "Table/TableViewCell.h"

class QLabel;

namespace Ui {
class NoteCell;
}

class NoteCell : public TableViewCell {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit NoteCell(QWidget* parent = nullptr);
  ~NoteCell() override;

  QLabel* iconImage() const { return iconImage_; }
  QLabel* informationLabel() const { return informationLabel_; }

  // The tip's picture by name (none when there is no such picture) and its
  // text, which is also what a screen reader says for the row.
  void setTip(const QString& iconName, const QString& information);
  QString iconName() const { return iconName_; }

  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void applyTextColor();

  QPointer<QLabel> iconImage_;
  QPointer<QLabel> informationLabel_;
  QString iconName_;
  std::unique_ptr<Ui::NoteCell> ui;
};
