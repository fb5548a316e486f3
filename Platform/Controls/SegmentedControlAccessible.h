// What a screen reader sees of a segmented control: a group of radio
// buttons named by the control's accessible name, one per segment, the
// selected segment checked. A segment's action selects it exactly as a
// click does, so the owner hears of it. The factory is installed once per
// process by the first control made.
#pragma once

#include <QAccessibleWidget>

class QPushButton;
class SegmentedControl;

class SegmentedControlAccessible : public QAccessibleWidget {
 public:
  explicit SegmentedControlAccessible(SegmentedControl* control);

  // Safe to call from every constructor: only the first call installs.
  static void installFactory();
};

class SegmentAccessible : public QAccessibleWidget {
 public:
  explicit SegmentAccessible(QPushButton* segment);

  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

 private:
  QPushButton* segment() const;
  SegmentedControl* control() const;
  int index() const;
};
