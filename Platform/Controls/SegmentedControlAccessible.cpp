#include "Controls/SegmentedControlAccessible.h"

#include <QKeySequence>
#include <QPushButton>

#include "Controls/SegmentedControl.h"

namespace {
QAccessibleInterface* segmentedControlFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("SegmentedControl")) {
    if (auto* control = qobject_cast<SegmentedControl*>(object)) return new SegmentedControlAccessible(control);
  } else if (className == QLatin1String("QPushButton")) {
    // Asked already while the control sets a new segment up, before the
    // button joins the row: every button of the control is a segment.
    auto* button = qobject_cast<QPushButton*>(object);
    if (button && qobject_cast<SegmentedControl*>(button->parentWidget())) return new SegmentAccessible(button);
  }
  return nullptr;
}
}  // namespace

SegmentedControlAccessible::SegmentedControlAccessible(SegmentedControl* control)
    : QAccessibleWidget(control, QAccessible::Grouping) {}

void SegmentedControlAccessible::installFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(segmentedControlFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

SegmentAccessible::SegmentAccessible(QPushButton* segment) : QAccessibleWidget(segment, QAccessible::RadioButton) {}

QPushButton* SegmentAccessible::segment() const { return static_cast<QPushButton*>(widget()); }

SegmentedControl* SegmentAccessible::control() const {
  return qobject_cast<SegmentedControl*>(segment()->parentWidget());
}

int SegmentAccessible::index() const {
  SegmentedControl* owner = control();
  return owner ? owner->indexOfSegment(segment()) : SegmentedControl::NoSegment;
}

QString SegmentAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Name) {
    QString name = segment()->accessibleName();
    if (name.isEmpty() && control()) name = control()->titleForSegment(index());
    return name;
  }
  return QAccessibleWidget::text(t);
}

QAccessible::State SegmentAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.checkable = true;
  // The control keeps its selection in step with its buttons' checked
  // states, and Qt announces each change of those.
  state.checked = segment()->isChecked();
  state.pressed = segment()->isDown();
  return state;
}

QStringList SegmentAccessible::actionNames() const {
  QStringList names;
  if (segment()->isEnabled()) names << pressAction() << toggleAction();
  return names + QAccessibleWidget::actionNames();
}

void SegmentAccessible::doAction(const QString& actionName) {
  if (actionName == pressAction() || actionName == toggleAction()) {
    // A radio button is never toggled off: either action selects the
    // segment, through the same click a pointer gives.
    if (segment()->isEnabled()) segment()->click();
    return;
  }
  QAccessibleWidget::doAction(actionName);
}

QStringList SegmentAccessible::keyBindingsForAction(const QString& actionName) const {
  if (actionName == pressAction() || actionName == toggleAction())
    return {QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)};
  return QAccessibleWidget::keyBindingsForAction(actionName);
}
