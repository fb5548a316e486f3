#include "Controls/SegmentedControl.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

#include "Core/Bundle.h"

SegmentedControl::SegmentedControl(QWidget* parent) : QWidget(parent) {
  group_ = new QButtonGroup(this);
  group_->setExclusive(true);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(2, 2, 2, 2);
  row_->setSpacing(2);
  setAttribute(Qt::WA_StyledBackground);
  connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
    if (id == selected_) return;
    selected_ = id;
    restyle();
    emit valueChanged(id);
  });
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

void SegmentedControl::setSelectedSegmentIndex(int index) {
  if (index < NoSegment || index >= titles_.size()) return;
  selected_ = index;
  if (index == NoSegment) {
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons()) b->setChecked(false);
    group_->setExclusive(true);
  } else if (QAbstractButton* b = group_->button(index)) {
    b->setChecked(true);
  }
  restyle();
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
  setStyleSheet(QStringLiteral(
                    "SegmentedControl { background: %1; border-radius: 9px; }"
                    "SegmentedControl QPushButton { border: none; border-radius: 7px; background: transparent;"
                    " color: %3; padding: 4px 10px; font-weight: 500; }"
                    "SegmentedControl QPushButton:checked { background: %2; font-weight: 600; }"
                    "SegmentedControl QPushButton:focus { outline: none; }"
                    "SegmentedControl QPushButton:disabled { color: gray; }")
                    .arg(track.name(QColor::HexArgb), thumb.name(QColor::HexArgb), text.name(QColor::HexArgb)));
}
