// A row of mutually exclusive segments with one selected (or none), which
// tells its owner when the user picks another one.
#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QPushButton;

class SegmentedControl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QStringList segments READ segments WRITE setSegments)
  Q_PROPERTY(int selectedSegmentIndex READ selectedSegmentIndex WRITE setSelectedSegmentIndex)
 public:
  static constexpr int NoSegment = -1;

  explicit SegmentedControl(QWidget* parent = nullptr);

  QStringList segments() const { return titles_; }
  // Titles may be string-table keys; they show their localised text.
  void setSegments(const QStringList& titles);
  int numberOfSegments() const { return int(titles_.size()); }
  QString titleForSegment(int index) const;

  int selectedSegmentIndex() const { return selected_; }
  // Selects without telling anyone, as a program's change does.
  void setSelectedSegmentIndex(int index);
  // The segments are the control's own buttons: a segment that becomes
  // checked by any other means than setSelectedSegmentIndex (a click, a
  // key, a screen reader) is the user's choice.
  QPushButton* segmentButton(int index) const;
  // The segment a button stands for, or NoSegment.
  int indexOfSegment(const QAbstractButton* button) const;

 signals:
  // The user picked a segment.
  void valueChanged(int index);

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void segmentToggled(int index, bool checked);
  // The segment the arrow key leads to from index, or NoSegment at the end.
  int neighbour(int index, int key) const;
  void restyle();

  QStringList titles_;
  int selected_ = NoSegment;
  bool programmatic_ = false;
  bool styledDark_ = false;
  QButtonGroup* group_;
  QHBoxLayout* row_;
};
