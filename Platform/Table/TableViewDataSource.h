// What a table view asks its data source: how many rows its one section
// has, and the cell for a row in view (dequeued from the table by reuse
// identifier and filled for that row).
#pragma once

class TableView;
class TableViewCell;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfRows(TableView* tableView) = 0;
  virtual TableViewCell* cellForRow(TableView* tableView, int row) = 0;
};
