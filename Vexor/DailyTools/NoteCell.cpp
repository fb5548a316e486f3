/*
 * Fills a row with a picture and a text and takes its height from its layout. The constructor
 * finds both labels by object name and ends the program if one is absent, so setTip uses them
 * unchecked. The text colour is read from the bundle at construction and again at each palette
 * change.
 */
#include "DailyTools/NoteCell.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <algorithm>

#include "Core/Bundle.h"
#include "Table/TableViewCellLabel.h"
#include "ui_NoteCell.h"

NoteCell::NoteCell(QWidget* parent) : TableViewCell(parent), ui(std::make_unique<Ui::NoteCell>()) {
  ui->setupUi(this);
  iconImage_ = findChild<QLabel*>(QStringLiteral("iconImage"));
  informationLabel_ = findChild<QLabel*>(QStringLiteral("informationLabel"));
  if (!iconImage_ || !informationLabel_) qFatal("NoteCell: the outlets iconImage and informationLabel are missing");
  // The row's own text label stays empty; the tip has a label of its own
  // beside the picture.
  textLabel()->hide();
  applyTextColor();
}

NoteCell::~NoteCell() = default;

void NoteCell::setTip(const QString& iconName, const QString& information) {
  iconName_ = iconName;
  iconImage_->setPixmap(Bundle::image(iconName, iconImage_->minimumSize()));
  informationLabel_->setText(information);
  setAccessibleName(information);
  // A new text can wrap to another number of lines, so the height must be asked for again.
  updateGeometry();
}

// The minimum is a floor: a short tip keeps it, a long one grows past it.
int NoteCell::heightForWidth(int width) const { return std::max(kMinimumHeight, layout()->totalHeightForWidth(width)); }

QSize NoteCell::sizeHint() const {
  const int width = layout()->totalSizeHint().width();
  return {width, heightForWidth(width)};
}

void NoteCell::changeEvent(QEvent* event) {
  TableViewCell::changeEvent(event);
  // The text colour follows the light and dark appearance.
  if (event->type() == QEvent::PaletteChange) applyTextColor();
}

void NoteCell::applyTextColor() {
  const auto color = Bundle::color(QStringLiteral("TextColor"));
  if (!color || !informationLabel_) return;
  QPalette palette = informationLabel_->palette();
  // Skips setting a palette that already holds the colour.
  if (palette.color(QPalette::WindowText) == *color) return;
  palette.setColor(QPalette::WindowText, *color);
  informationLabel_->setPalette(palette);
}
