// The meal calendar's day cell: the day number, the selection disc, today's
// marker and the plan-day dot, laid out by DateCell.ui. The calendar screen
// styles it; the cell itself does nothing.
#pragma once

#include <QLabel>
#include <QPointer>
#include <memory>

#include "Calendar/CalendarDayCell.h"
#include "Calendar/CalendarDayMark.h"

namespace Ui {
class DateCell;
}

class DateCell : public CalendarDayCell {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit DateCell(QWidget* parent = nullptr);
  ~DateCell() override;

  QPointer<QLabel> dateLabel;
  QPointer<CalendarDayMark> selectedView;
  QPointer<CalendarDayMark> currentDay;
  QPointer<CalendarDayMark> dietDay;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fitNumberBox();

  std::unique_ptr<Ui::DateCell> ui;
};
