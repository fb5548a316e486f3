#include "Table/TableViewAccessible.h"

#include "Table/TableView.h"
#include "Table/TableViewCell.h"
#include "Table/TableViewCellAccessible.h"

namespace {
// Asked for every class of an object's chain, most derived first, so a cell
// class of the app's own is still read as a table cell.
QAccessibleInterface* tableFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TableView"))
    if (auto* table = qobject_cast<TableView*>(object)) return new TableViewAccessible(table);
  if (className == QLatin1String("TableViewCell"))
    if (auto* cell = qobject_cast<TableViewCell*>(object)) return new TableViewCellAccessible(cell);
  return nullptr;
}
}  // namespace

void TableViewAccessible::installFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(tableFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

TableViewAccessible::TableViewAccessible(TableView* table) : QAccessibleWidget(table, QAccessible::List) {}

TableView* TableViewAccessible::table() const { return static_cast<TableView*>(widget()); }

int TableViewAccessible::childCount() const { return int(table()->visibleRows().size()); }

QAccessibleInterface* TableViewAccessible::child(int index) const {
  const QList<int> rows = table()->visibleRows();
  if (index < 0 || index >= rows.size()) return nullptr;
  return QAccessible::queryAccessibleInterface(table()->cellForRow(rows[index]));
}

int TableViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
  auto* cell = child ? qobject_cast<TableViewCell*>(child->object()) : nullptr;
  const int row = cell ? table()->rowForCell(cell) : -1;
  return row < 0 ? -1 : int(table()->visibleRows().indexOf(row));
}

QAccessibleInterface* TableViewAccessible::childAt(int x, int y) const {
  QWidget* viewport = table()->viewport();
  const int row = table()->rowAt(viewport->mapFromGlobal(QPoint(x, y)));
  TableViewCell* cell = row < 0 ? nullptr : table()->cellForRow(row);
  return cell ? QAccessible::queryAccessibleInterface(cell) : nullptr;
}

QAccessibleInterface* TableViewAccessible::focusChild() const {
  if (!table()->hasFocus()) return nullptr;
  if (TableViewCell* cell = table()->cellForRow(table()->currentRow()))
    return QAccessible::queryAccessibleInterface(cell);
  return QAccessible::queryAccessibleInterface(table());
}
