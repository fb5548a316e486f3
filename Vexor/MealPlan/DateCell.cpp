#include "DateCell.h"

#include "ui_DateCell.h"

DateCell::DateCell(QWidget* parent) : CalendarDayCell(parent), ui(std::make_unique<Ui::DateCell>()) {
  ui->setupUi(this);
  dateLabel = ui->dateLabel;
  selectedView = ui->selectedView;
  currentDay = ui->currentDay;
  dietDay = ui->dietDay;
}

DateCell::~DateCell() = default;
