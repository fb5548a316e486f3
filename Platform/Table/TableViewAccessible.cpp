#include "Table/TableViewAccessible.h"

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
