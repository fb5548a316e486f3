// What a table view tells its delegate and asks it: that the user selected
// a row (click, Space or Return), and which actions a row reveals when it is
// swiped from the right, which the Delete key and the row's context menu
// offer as well.
#pragma once

#include <QList>

#include "Table/SwipeAction.h"

class TableView;

class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  virtual void didSelectRow(TableView* tableView, int row) {
    Q_UNUSED(tableView);
    Q_UNUSED(row);
  }
  // None: the row cannot be swiped.
  virtual QList<SwipeAction> trailingSwipeActions(TableView* tableView, int row) {
    Q_UNUSED(tableView);
    Q_UNUSED(row);
    return {};
  }
};
