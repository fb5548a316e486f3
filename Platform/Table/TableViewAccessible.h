// What a screen reader sees of a table view: a list whose items are the
// rows in view, in row order (rows out of view have no cell to read; moving
// the current row with the keyboard scrolls each one in). The factory that
// makes these interfaces for tables and their cells is installed once per
// process by the first table or cell made.
#pragma once

#include <QAccessibleWidget>

class TableView;

class TableViewAccessible : public QAccessibleWidget {
 public:
  explicit TableViewAccessible(TableView* table);

  // Safe to call from every constructor: only the first call installs.
  static void installFactory();

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

 private:
  TableView* table() const;
};
