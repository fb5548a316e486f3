#include "DateCell.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QWidgetItem>
#include <algorithm>

#include "ui_DateCell.h"

namespace {
// The day number's place in the cell's layout is its fixed box: the layout
// asks the item, not the label, so laying the cell out again (as showing or
// hiding a mark does) never measures the number's text.
class NumberBoxItem : public QWidgetItem {
 public:
  using QWidgetItem::QWidgetItem;
  QSize sizeHint() const override { return isEmpty() ? QSize(0, 0) : widget()->minimumSize(); }
  QSize minimumSize() const override { return sizeHint(); }
  QSize maximumSize() const override { return sizeHint(); }
};
}  // namespace

DateCell::DateCell(QWidget* parent) : CalendarDayCell(parent), ui(std::make_unique<Ui::DateCell>()) {
  ui->setupUi(this);
  dateLabel = ui->dateLabel;
  selectedView = ui->selectedView;
  currentDay = ui->currentDay;
  dietDay = ui->dietDay;
  fitNumberBox();
  dateLabel->installEventFilter(this);
  const int index = ui->numberLayout->indexOf(dateLabel);
  if (index < 0) qFatal("DateCell: the day number is not in the number layout");
  QLayoutItem* plain = ui->numberLayout->takeAt(index);
  auto* box = new NumberBoxItem(dateLabel);
  box->setAlignment(plain->alignment());
  delete plain;
  ui->numberLayout->insertItem(index, box);
}

DateCell::~DateCell() = default;

bool DateCell::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dateLabel && event->type() == QEvent::FontChange) fitNumberBox();
  return CalendarDayCell::eventFilter(watched, event);
}

void DateCell::fitNumberBox() {
  // The day number has one or two digits. A box as large as the widest two
  // keeps a new number from invalidating the cell's layout, which would
  // otherwise measure the text again each time a page is shown.
  const QString text = dateLabel->text();
  dateLabel->setMinimumSize(0, 0);
  dateLabel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  dateLabel->setText(QStringLiteral("00"));
  const QSize zeros = dateLabel->sizeHint();
  dateLabel->setText(text);
  const QFontMetrics metrics(dateLabel->font());
  int widest = 0;
  for (char digit = '0'; digit <= '9'; ++digit)
    widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
  const int extra = 2 * (widest - metrics.horizontalAdvance(QLatin1Char('0')));
  dateLabel->setFixedSize(zeros.width() + extra, zeros.height());
  if (QLayout* layout = this->layout()) layout->invalidate();
}
