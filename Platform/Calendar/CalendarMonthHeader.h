// A month header of the month calendar, shown above a page's rows and reused
// as pages scroll; subclasses lay out their own content.
#pragma once

#include <QString>
#include <QWidget>

class CalendarMonthHeader : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString reuseIdentifier READ reuseIdentifier WRITE setReuseIdentifier)
 public:
  Q_INVOKABLE explicit CalendarMonthHeader(QWidget* parent = nullptr);

  QString reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(const QString& identifier) { reuseIdentifier_ = identifier; }

  // Called when the calendar hands the header out again for another month.
  virtual void prepareForReuse() {}

 private:
  QString reuseIdentifier_;
};
