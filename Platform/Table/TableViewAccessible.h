// What a screen reader sees of a table view: a list whose items are the
// rows in view, in row order (rows out of view have no cell to read; moving
// the current row with the keyboard scrolls each one in). The factory that
// makes these interfaces for tables and their cells is installed once per
// process by the first table or cell made.
#pragma once

#include "Controls/CellListAccessible.h"
#include "Table/TableView.h"
#include "Table/TableViewCell.h"

struct TableViewRows {
  static QList<int> visible(TableView* table) { return table->visibleRows(); }
  static TableViewCell* cell(TableView* table, int row) { return table->cellForRow(row); }
  static int item(TableView* table, const TableViewCell* cell) { return table->rowForCell(cell); }
  static int itemAt(TableView* table, const QPoint& point) { return table->rowAt(point); }
  static int current(TableView* table) { return table->currentRow(); }
};

class TableViewAccessible : public CellListAccessible<TableView, TableViewCell, TableViewRows> {
 public:
  using CellListAccessible::CellListAccessible;

  // Safe to call from every constructor: only the first call installs.
  static void installFactory();
};
