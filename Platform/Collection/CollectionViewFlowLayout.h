// The grid a collection view lays its items out in: rows of equal items,
// filled left to right, inside the section's insets. The delegate may set
// the item size and the insets for each item it is asked about; rows are
// spread to the full width, as a phone's flow layout spreads them.
#pragma once

#include <QMarginsF>
#include <QSizeF>

class CollectionViewFlowLayout {
 public:
  QSizeF itemSize = QSizeF(50, 50);
  QMarginsF sectionInset;
  qreal minimumInteritemSpacing = 10;
  qreal minimumLineSpacing = 10;
};
