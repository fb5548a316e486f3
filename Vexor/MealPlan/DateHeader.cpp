/*
 * Builds the month header from its form, writes the weekday names into both rows and colours the
 * labels. The names are set once at construction, while the colours are applied again whenever the
 * application palette changes.
 */
#include "DateHeader.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>

#include "Core/Bundle.h"
#include "ui_DateHeader.h"

namespace {
// The weekday names come from the desktop's language, as the month title does.
void nameWeekdays(QWidget* row, Qt::DayOfWeek first) {
  const QLocale locale;
  for (int i = 0; i < 7; ++i) {
    // Qt numbers Monday 1 to Sunday 7, so the sum wraps after 7: starting from Sunday, i = 0 gives
    // 6 % 7 + 1 = 7 and i = 1 gives 7 % 7 + 1 = 1, Monday.
    const auto day = Qt::DayOfWeek((int(first) - 1 + i) % 7 + 1);
    // Labels are numbered by their place in the row, not by weekday, so sundayRowDay1 holds
    // Sunday.
    auto* label = row->findChild<QLabel*>(row->objectName() == QLatin1String("fromMonday")
                                              ? QStringLiteral("mondayRowDay%1").arg(i + 1)
                                              : QStringLiteral("sundayRowDay%1").arg(i + 1));
    if (!label) qFatal("DateHeader: the weekday row \"%s\" lacks its day %d", qPrintable(row->objectName()), i + 1);
    label->setText(locale.dayName(day, QLocale::ShortFormat));
  }
}

void setTextColor(QLabel* label, const QString& asset) {
  QPalette palette = label->palette();
  // Without the colour asset the label keeps the text colour it has.
  if (const auto color = Bundle::color(asset)) palette.setColor(QPalette::WindowText, *color);
  label->setPalette(palette);
}
}  // namespace

DateHeader::DateHeader(QWidget* parent) : CalendarMonthHeader(parent), ui(std::make_unique<Ui::DateHeader>()) {
  ui->setupUi(this);
  monthTitle = ui->monthTitle;
  fromMonday = ui->fromMonday;
  fromSunday = ui->fromSunday;
  nameWeekdays(fromMonday, Qt::Monday);
  nameWeekdays(fromSunday, Qt::Sunday);
  applyColors();
}

DateHeader::~DateHeader() = default;

void DateHeader::applyColors() {
  setTextColor(monthTitle, QStringLiteral("TextColor"));
  for (QLabel* day : fromMonday->findChildren<QLabel*>()) setTextColor(day, QStringLiteral("GrayTextColor"));
  for (QLabel* day : fromSunday->findChildren<QLabel*>()) setTextColor(day, QStringLiteral("GrayTextColor"));
}

void DateHeader::changeEvent(QEvent* event) {
  CalendarMonthHeader::changeEvent(event);
  // The colour assets follow the light or dark appearance.
  if (event->type() == QEvent::ApplicationPaletteChange) applyColors();
}
