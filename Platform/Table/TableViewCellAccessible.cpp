/*
 * Presents a table cell to a screen reader as a list item, looking up its table and row afresh on
 * each call because a reused cell can show another row later. Without a table or a row it offers
 * no actions. Actions are matched by their text and run through the table's own private methods.
 */
#include "Table/TableViewCellAccessible.h"

#include <QKeySequence>

#include "Table/TableView.h"
#include "Table/TableViewCell.h"
#include "Table/TableViewCellLabel.h"

TableViewCellAccessible::TableViewCellAccessible(TableViewCell* cell)
    : QAccessibleWidget(cell, QAccessible::ListItem) {}

TableViewCell* TableViewCellAccessible::cell() const { return static_cast<TableViewCell*>(widget()); }

TableView* TableViewCellAccessible::table() const {
  // Cells in use live in the table's viewport; prototypes sit in the table itself.
  QWidget* viewport = cell()->parentWidget();
  auto* table = viewport ? qobject_cast<TableView*>(viewport->parentWidget()) : nullptr;
  // The second test makes sure the parent really is the viewport, not some other child of a table.
  return table && table->viewport() == viewport ? table : nullptr;
}

int TableViewCellAccessible::row() const {
  TableView* owner = table();
  return owner ? owner->rowForCell(cell()) : -1;
}

QAccessibleInterface* TableViewCellAccessible::parent() const {
  // Skips the viewport, so the item's parent is the list itself.
  if (TableView* owner = table()) return QAccessible::queryAccessibleInterface(owner);
  return QAccessibleWidget::parent();
}

QString TableViewCellAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Name && cell()->accessibleName().isEmpty() && cell()->textLabel())
    return cell()->textLabel()->text();
  return QAccessibleWidget::text(t);
}

QAccessible::State TableViewCellAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  // The checkmark is the only check a row shows; a row without one says nothing of it.
  if (cell()->accessoryType() == TableViewCell::AccessoryType::Checkmark) {
    state.checkable = true;
    state.checked = true;
  }
  state.selectable = true;
  state.selected = cell()->isSelected();
  if (TableView* owner = table()) {
    // Keyboard focus belongs to the table, so both focus states come from it and not from the
    // cell's widget.
    state.focusable = owner->focusPolicy() != Qt::NoFocus;
    const int shown = row();
    // Without the test for 0, a pooled cell (row -1) would count as focused whenever the table has
    // no current row (also -1).
    state.focused = shown >= 0 && shown == owner->currentRow() && owner->hasFocus();
  }
  return state;
}

QStringList TableViewCellAccessible::actionNames() const {
  TableView* owner = table();
  const int shown = row();
  if (!owner || shown < 0 || !cell()->isEnabled()) return {};
  QStringList names{pressAction()};
  // These texts are the keys doAction compares, so both must use actionText.
  for (const SwipeAction& action : owner->trailingActions(shown)) names << TableView::actionText(action);
  return names;
}

QString TableViewCellAccessible::localizedActionName(const QString& name) const {
  // The swipe actions' names are already the texts a user reads.
  return name == pressAction() ? QAccessibleActionInterface::localizedActionName(name) : name;
}

void TableViewCellAccessible::doAction(const QString& name) {
  TableView* owner = table();
  const int shown = row();
  if (!owner || shown < 0 || !cell()->isEnabled()) return;
  if (name == pressAction()) {
    owner->activateRow(shown);
    return;
  }
  // The actions are asked for again, so a name that no longer matches does nothing. If two share a
  // text, the first one runs.
  for (const SwipeAction& action : owner->trailingActions(shown)) {
    if (TableView::actionText(action) != name) continue;
    owner->runAction(shown, action, cell());
    return;
  }
}

QStringList TableViewCellAccessible::keyBindingsForAction(const QString& name) const {
  if (name == pressAction()) return {QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)};
  TableView* owner = table();
  const int shown = row();
  if (!owner || shown < 0) return {};
  // The Delete key runs the first destructive action.
  for (const SwipeAction& action : owner->trailingActions(shown)) {
    if (action.style() != SwipeAction::Style::Destructive) continue;
    // Only the first destructive action has the key: with Archive (not destructive), Remove and
    // Clear (both destructive), Remove gets Delete, while asking for Clear stops at Remove and
    // returns nothing.
    if (TableView::actionText(action) != name) return {};
    return {QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText)};
  }
  return {};
}
