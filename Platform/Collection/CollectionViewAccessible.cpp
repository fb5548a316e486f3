/*
 * Answers a screen reader's questions about collection views and their cells. A cell's interface
 * finds its view through the widget tree and asks it which item the cell shows at that moment. No
 * item number is stored here, so a reused cell reports its new item without being told. State,
 * actions and presses rest on that lookup, and a cell showing no item is neither selected nor
 * pressable.
 */
#include "Collection/CollectionViewAccessible.h"

#include <QKeySequence>

#include "Collection/CollectionView.h"
#include "Collection/CollectionViewCell.h"

namespace {
// Asked for every class of an object's chain, most derived first, so a cell
// class of the app's own is still read as a collection item.
QAccessibleInterface* collectionFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("CollectionView"))
    if (auto* view = qobject_cast<CollectionView*>(object)) return new CollectionViewAccessible(view);
  if (className == QLatin1String("CollectionViewCell"))
    if (auto* cell = qobject_cast<CollectionViewCell*>(object)) return new CollectionViewCellAccessible(cell);
  // Null lets Qt try its other factories, then the next base class name.
  return nullptr;
}
}  // namespace

void CollectionViewAccessible::installFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(collectionFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

CollectionViewCellAccessible::CollectionViewCellAccessible(CollectionViewCell* cell)
    : QAccessibleWidget(cell, QAccessible::ListItem) {}

CollectionViewCell* CollectionViewCellAccessible::cell() const { return static_cast<CollectionViewCell*>(widget()); }

CollectionView* CollectionViewCellAccessible::view() const {
  // Cells in use live in the view's viewport; prototypes sit in the view itself.
  QWidget* viewport = cell()->parentWidget();
  auto* owner = viewport ? qobject_cast<CollectionView*>(viewport->parentWidget()) : nullptr;
  // The comparison also turns away a cell nested in some other child of the view.
  return owner && owner->viewport() == viewport ? owner : nullptr;
}

int CollectionViewCellAccessible::item() const {
  CollectionView* owner = view();
  return owner ? owner->itemForCell(cell()) : -1;
}

QAccessibleInterface* CollectionViewCellAccessible::parent() const {
  if (CollectionView* owner = view()) return QAccessible::queryAccessibleInterface(owner);
  return QAccessibleWidget::parent();
}

QAccessible::State CollectionViewCellAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  // A value of false still makes the cell checkable; only an empty optional leaves both flags
  // alone.
  if (const auto checked = cell()->accessibilityChecked()) {
    state.checkable = true;
    state.checked = *checked;
  }
  state.selectable = true;
  if (CollectionView* owner = view()) {
    const int shown = item();
    // Without the shown >= 0 test, a cell showing no item (-1) would match a view with no
    // selection (-1).
    state.selected = shown >= 0 && shown == owner->selectedItem();
    state.focusable = owner->focusPolicy() != Qt::NoFocus;
    // Keyboard focus stays on the view, so its current item's cell reports it.
    state.focused = shown >= 0 && shown == owner->currentItem() && owner->hasFocus();
  }
  return state;
}

QStringList CollectionViewCellAccessible::actionNames() const {
  if (item() < 0 || !cell()->isEnabled()) return {};
  return {pressAction()};
}

void CollectionViewCellAccessible::doAction(const QString& name) {
  CollectionView* owner = view();
  const int shown = item();
  // Checked again here, since the item may have scrolled out after the action names were read.
  if (!owner || shown < 0 || !cell()->isEnabled() || name != pressAction()) return;
  owner->activateItem(shown);
}

QStringList CollectionViewCellAccessible::keyBindingsForAction(const QString& name) const {
  if (name == pressAction()) return {QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)};
  return {};
}
