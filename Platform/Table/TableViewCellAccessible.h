// A table row as a screen reader sees it: a list item named by its text,
// checked while its cell shows the checkmark accessory, with an action that
// does what a tap does and one for each of the row's trailing swipe actions.
// Every action runs the table's own path for the user's gesture, so the
// data source and delegate hear of it exactly as they would of the gesture;
// nothing here changes a cell behind their back.
//
// Cells are reused, so the row is looked up whenever it is needed; a cell
// waiting for reuse belongs to no row and offers nothing.
#pragma once

#include <QAccessibleWidget>

class TableView;
class TableViewCell;

class TableViewCellAccessible : public QAccessibleWidget {
 public:
  explicit TableViewCellAccessible(TableViewCell* cell);

  QAccessibleInterface* parent() const override;
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;

  QStringList actionNames() const override;
  QString localizedActionName(const QString& name) const override;
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString& name) const override;

 private:
  TableViewCell* cell() const;
  // The table showing this cell, or null for a prototype or a cell of no table.
  TableView* table() const;
  // The row the cell shows now, or -1.
  int row() const;
};
