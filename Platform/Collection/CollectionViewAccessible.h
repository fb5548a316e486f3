// What a screen reader sees of a collection view: a list whose items are
// the items in view, in item order, each named by its cell's accessible
// name and description, checked when its cell says so, with a press action
// that takes the same path as a tap. The factory that makes these
// interfaces is installed once per process by the first view or cell made.
#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>

#include "Collection/CollectionView.h"
#include "Collection/CollectionViewCell.h"
#include "Controls/CellListAccessible.h"

struct CollectionViewItems {
  static QList<int> visible(CollectionView* view) { return view->visibleItems(); }
  static CollectionViewCell* cell(CollectionView* view, int item) { return view->cellForItem(item); }
  static int item(CollectionView* view, const CollectionViewCell* cell) { return view->itemForCell(cell); }
  static int itemAt(CollectionView* view, const QPoint& point) { return view->itemAt(point); }
  static int current(CollectionView* view) { return view->currentItem(); }
};

class CollectionViewAccessible : public CellListAccessible<CollectionView, CollectionViewCell, CollectionViewItems> {
 public:
  using CellListAccessible::CellListAccessible;

  // Safe to call from every constructor: only the first call installs.
  static void installFactory();
};

class CollectionViewCellAccessible : public QAccessibleWidget {
 public:
  explicit CollectionViewCellAccessible(CollectionViewCell* cell);

  QAccessibleInterface* parent() const override;
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::State state() const override;

  QStringList actionNames() const override;
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString& name) const override;

 private:
  CollectionViewCell* cell() const;
  // The view showing this cell, or null for a prototype or a pooled cell's owner-less state.
  CollectionView* view() const;
  int item() const;
};
