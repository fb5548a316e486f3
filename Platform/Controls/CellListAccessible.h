// What a screen reader sees of a view that shows a long list through cells
// made only for the items in view (a table, a collection): a list whose
// children are those cells, in item order (items out of view have no cell
// to read; moving the current item with the keyboard scrolls each one in).
// Access says how the view maps items to cells:
//   static QList<int> visible(View*);          items in view, in order
//   static Cell* cell(View*, int item);        null when it has none
//   static int item(View*, const Cell*);       -1 when not one of the view's
//   static int itemAt(View*, QPoint);          in viewport coordinates, or -1
//   static int current(View*);
#pragma once

#include <QAbstractScrollArea>
#include <QAccessibleWidget>

template <class View, class Cell, class Access>
class CellListAccessible : public QAccessibleWidget {
 public:
  explicit CellListAccessible(View* view) : QAccessibleWidget(view, QAccessible::List) {}

  int childCount() const override { return int(Access::visible(view()).size()); }

  QAccessibleInterface* child(int index) const override {
    const QList<int> items = Access::visible(view());
    if (index < 0 || index >= items.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(Access::cell(view(), items[index]));
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    auto* cell = child ? qobject_cast<Cell*>(child->object()) : nullptr;
    const int item = cell ? Access::item(view(), cell) : -1;
    return item < 0 ? -1 : int(Access::visible(view()).indexOf(item));
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    const int item = Access::itemAt(view(), view()->viewport()->mapFromGlobal(QPoint(x, y)));
    Cell* cell = item < 0 ? nullptr : Access::cell(view(), item);
    return cell ? QAccessible::queryAccessibleInterface(cell) : nullptr;
  }

  QAccessibleInterface* focusChild() const override {
    if (!view()->hasFocus()) return nullptr;
    if (Cell* cell = Access::cell(view(), Access::current(view()))) return QAccessible::queryAccessibleInterface(cell);
    return QAccessible::queryAccessibleInterface(view());
  }

 protected:
  View* view() const { return static_cast<View*>(widget()); }
};
