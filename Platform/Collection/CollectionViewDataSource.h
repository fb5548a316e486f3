// What a collection view asks its data source: the number of items of its
// one section, and the cell for an item about to be shown (dequeued from
// the view by reuse identifier and filled for that item).
#pragma once

class CollectionView;
class CollectionViewCell;

class CollectionViewDataSource {
 public:
  virtual ~CollectionViewDataSource() = default;
  virtual int numberOfItems(CollectionView* collectionView) = 0;
  virtual CollectionViewCell* cellForItem(CollectionView* collectionView, int item) = 0;
};
