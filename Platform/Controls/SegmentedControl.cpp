#include "Controls/SegmentedControl.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>

#include "Controls/SegmentedControlAccessible.h"
#include "Core/Bundle.h"

SegmentedControl::SegmentedControl(QWidget* parent) : QWidget(parent) {
  SegmentedControlAccessible::installFactory();
  group_ = new QButtonGroup(this);
  group_->setExclusive(true);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(2, 2, 2, 2);
  row_->setSpacing(2);
  setAttribute(Qt::WA_StyledBackground);
  restyle();
}

void SegmentedControl::setSegments(const QStringList& titles) {
  for (QAbstractButton* b : group_->buttons()) {
    group_->removeButton(b);
    delete b;
  }
  titles_ = titles;
  for (int i = 0; i < titles.size(); ++i) {
    auto* button = new QPushButton(Bundle::localized(titles[i]), this);
    button->setObjectName(QStringLiteral("segment%1").arg(i));
    button->setCheckable(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAccessibleName(Bundle::localized(titles[i]));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    group_->addButton(button, i);
    row_->addWidget(button);
    // Every way a segment gets checked ends here, so the selection and the
    // owner's action can never fall behind what the segments show.
    connect(button, &QAbstractButton::toggled, this, [this, i](bool checked) { segmentToggled(i, checked); });
    button->installEventFilter(this);
  }
  if (selected_ >= titles.size()) selected_ = NoSegment;
  setSelectedSegmentIndex(selected_);
}

QString SegmentedControl::titleForSegment(int index) const {
  return index >= 0 && index < titles_.size() ? Bundle::localized(titles_[index]) : QString();
}

QPushButton* SegmentedControl::segmentButton(int index) const {
  return qobject_cast<QPushButton*>(group_->button(index));
}

int SegmentedControl::indexOfSegment(const QAbstractButton* button) const {
  // QButtonGroup::id() takes a non-const button but only compares it.
  return button ? group_->id(const_cast<QAbstractButton*>(button)) : NoSegment;
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
  if (index < NoSegment || index >= titles_.size()) return;
  selected_ = index;
  {
    const QScopedValueRollback quiet(programmatic_, true);
    if (index == NoSegment) {
      group_->setExclusive(false);
      for (QAbstractButton* b : group_->buttons()) b->setChecked(false);
      group_->setExclusive(true);
    } else if (QAbstractButton* b = group_->button(index)) {
      b->setChecked(true);
    }
  }
  restyle();
}

void SegmentedControl::segmentToggled(int index, bool checked) {
  if (!checked || programmatic_ || index == selected_) return;
  // The segment's own state-change event follows this, so a screen reader
  // already reads the new selection when it hears of it.
  selected_ = index;
  restyle();
  emit valueChanged(index);
}

int SegmentedControl::neighbour(int index, int key) const {
  int step = (key == Qt::Key_Right || key == Qt::Key_Down) ? 1 : -1;
  if ((key == Qt::Key_Left || key == Qt::Key_Right) && layoutDirection() == Qt::RightToLeft) step = -step;
  for (int i = index + step; i >= 0 && i < numberOfSegments(); i += step) {
    QPushButton* button = segmentButton(i);
    if (button && button->isEnabled() && !button->isHidden()) return i;
  }
  return NoSegment;
}

bool SegmentedControl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) return false;
  // Arrows move across the segments and pick the one they reach, as they
  // do in a group of radio buttons; Qt's own handling would only pick it
  // when leaving the selected segment.
  const int from = indexOfSegment(qobject_cast<QAbstractButton*>(watched));
  const int target = from == NoSegment ? NoSegment : neighbour(from, key);
  if (target == NoSegment) return false;
  QPushButton* button = segmentButton(target);
  button->setFocus(target > from ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  button->click();
  return true;
}

void SegmentedControl::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A style sheet change sends a palette change of its own: restyle only
  // when the appearance really turned between light and dark.
  if (event->type() == QEvent::PaletteChange && styledDark_ != Bundle::isDarkAppearance()) restyle();
}

void SegmentedControl::restyle() {
  styledDark_ = Bundle::isDarkAppearance();
  const QColor track = Bundle::isDarkAppearance() ? QColor(0x33, 0x38, 0x44) : QColor(0xE6, 0xE9, 0xEF);
  const QColor thumb = Bundle::color(QStringLiteral("PanelColor")).value_or(Qt::white);
  const QColor text = Bundle::color(QStringLiteral("TextColor")).value_or(Qt::black);
  setStyleSheet(
      QStringLiteral("SegmentedControl { background: %1; border-radius: 9px; }"
                     "SegmentedControl QPushButton { border: none; border-radius: 7px; background: transparent;"
                     " color: %3; padding: 4px 10px; font-weight: 500; }"
                     "SegmentedControl QPushButton:checked { background: %2; font-weight: 600; }"
                     "SegmentedControl QPushButton:focus { outline: none; }"
                     "SegmentedControl QPushButton:disabled { color: gray; }")
          .arg(track.name(QColor::HexArgb), thumb.name(QColor::HexArgb), text.name(QColor::HexArgb)));
}
