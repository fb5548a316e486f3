// What a screen reader sees of a collection view: a list whose items are
// the items in view, in item order, each named by its cell's accessible
// name and description, checked when its cell says so, with a press action
// that takes the same path as a tap. The factory that makes these
// interfaces is installed once per process by the first view or cell made.
#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>

class CollectionView;
class CollectionViewCell;

class CollectionViewAccessible : public QAccessibleWidget {
 public:
  explicit CollectionViewAccessible(CollectionView* view);

  // Safe to call from every constructor: only the first call installs.
  static void installFactory();

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

 private:
  CollectionView* view() const;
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
