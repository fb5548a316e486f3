// What a collection view tells its delegate and asks it: a selection (a
// click, or Space or Return on the current item), and the size of each item
// in its flow layout. Both have defaults: nothing, and the layout's size.
#pragma once

#include <QSizeF>

class CollectionView;
class CollectionViewFlowLayout;

class CollectionViewDelegate {
 public:
  virtual ~CollectionViewDelegate() = default;
  virtual void didSelectItem(CollectionView* collectionView, int item) {
    Q_UNUSED(collectionView);
    Q_UNUSED(item);
  }
  virtual QSizeF sizeForItem(CollectionView* collectionView, CollectionViewFlowLayout* layout, int item);
};
