// The meal calendar's month header: the month's title over two weekday rows,
// one starting on Monday and one on Sunday, laid out by DateHeader.ui. The
// calendar screen fills the title and shows one of the rows.
#pragma once

#include <QLabel>
#include <QPointer>
#include <memory>

#include "Calendar/CalendarMonthHeader.h"

namespace Ui {
class DateHeader;
}

class DateHeader : public CalendarMonthHeader {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit DateHeader(QWidget* parent = nullptr);
  ~DateHeader() override;

  QPointer<QLabel> monthTitle;
  QPointer<QWidget> fromMonday;
  QPointer<QWidget> fromSunday;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void applyColors();

  std::unique_ptr<Ui::DateHeader> ui;
};
