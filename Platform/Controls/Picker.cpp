/*
 * Builds one list widget per component and keeps lists_ in component order. reloadAllComponents()
 * asks the data source for counts and the delegate for titles; the other queries then answer from
 * the lists, so they reflect the last reload. A row change in a list reaches the delegate through
 * userSelected() unless selecting_ is up, which marks changes made by the picker itself. Both
 * helpers are plain pointers the picker does not own, and either may be null.
 */
#include "Controls/Picker.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <algorithm>

#include "Controls/PickerDataSource.h"
#include "Controls/PickerDelegate.h"

namespace {

constexpr int kVisibleRows = 3;
constexpr int kRowHeight = 30;

}  // namespace

Picker::Picker(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  setFocusPolicy(Qt::NoFocus);
}

Picker::~Picker() = default;

QSize Picker::sizeHint() const {
  // Leaves room for one column even before the first reload; three components give 168 by 94.
  return QSize(56 * std::max<int>(1, int(lists_.size())), kVisibleRows * kRowHeight + 4);
}

void Picker::reloadAllComponents() {
  QList<int> selected;
  // Read first, because clearing the lists below loses their current rows.
  for (int c = 0; c < lists_.size(); ++c) selected << selectedRow(c);
  const int components = dataSource_ ? std::max(0, dataSource_->numberOfComponents(this)) : 0;

  while (lists_.size() > components) delete lists_.takeLast();
  while (lists_.size() < components) {
    auto* list = new QListWidget(this);
    // Taken before the append, so it is this list's own index. It stays right because a reload
    // removes lists only from the end.
    const int component = int(lists_.size());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    list->setFixedHeight(kVisibleRows * kRowHeight + 2 * list->frameWidth());
    // Only the user's own choices reach the delegate; rows the app selects
    // come through selectRow() with the guard up.
    connect(list, &QListWidget::currentRowChanged, this, [this, component](int row) {
      if (!selecting_ && row >= 0) userSelected(component, row);
    });
    layout()->addWidget(list);
    lists_ << list;
  }

  // Clearing, filling and setting the current row can all emit currentRowChanged, which must not
  // pass for a user's choice.
  selecting_ = true;
  for (int c = 0; c < lists_.size(); ++c) {
    QListWidget* list = lists_[c];
    list->clear();
    const int rows = dataSource_ ? std::max(0, dataSource_->numberOfRows(this, c)) : 0;
    for (int r = 0; r < rows; ++r) {
      auto* item = new QListWidgetItem(delegate_ ? delegate_->titleForRow(this, r, c) : QString());
      item->setTextAlignment(Qt::AlignCenter);
      item->setSizeHint(QSize(0, kRowHeight));
      list->addItem(item);
    }
    // A new component starts at row 0, and so does one that had no rows (-1). A kept row 7 with
    // only 5 rows left becomes 4.
    const int keep = c < selected.size() ? selected[c] : 0;
    if (rows > 0) {
      const int row = std::clamp(keep < 0 ? 0 : keep, 0, rows - 1);
      list->setCurrentRow(row);
      list->scrollToItem(list->item(row), QAbstractItemView::PositionAtCenter);
    }
  }
  selecting_ = false;
  nameComponents();
  // The size hint depends on the number of components, which may have changed.
  updateGeometry();
}

int Picker::numberOfRows(int component) const {
  QListWidget* list = componentView(component);
  return list ? list->count() : 0;
}

QString Picker::titleForRow(int row, int component) const {
  QListWidget* list = componentView(component);
  QListWidgetItem* item = list ? list->item(row) : nullptr;
  return item ? item->text() : QString();
}

int Picker::selectedRow(int component) const {
  QListWidget* list = componentView(component);
  return list && list->count() > 0 ? list->currentRow() : -1;
}

void Picker::selectRow(int row, int component, bool animated) {
  Q_UNUSED(animated);  // the list jumps; a wheel's spin adds nothing a user needs
  QListWidget* list = componentView(component);
  if (!list || row < 0 || row >= list->count()) return;
  selecting_ = true;
  list->setCurrentRow(row);
  selecting_ = false;
  list->scrollToItem(list->item(row), QAbstractItemView::PositionAtCenter);
}

QListWidget* Picker::componentView(int component) const {
  return component >= 0 && component < lists_.size() ? lists_[component] : nullptr;
}

void Picker::userSelected(int component, int row) {
  if (QListWidget* list = componentView(component))
    list->scrollToItem(list->item(row), QAbstractItemView::PositionAtCenter);
  if (delegate_) delegate_->didSelectRow(this, row, component);
}

void Picker::showEvent(QShowEvent* event) {
  // The name may have been set after the last reload.
  nameComponents();
  QWidget::showEvent(event);
}

// A screen reader reaches the lists, not the picker around them: each one
// carries the picker's name (and its component number when there are several).
void Picker::nameComponents() {
  const QString name = accessibleName();
  for (int c = 0; c < lists_.size(); ++c) {
    QListWidget* list = lists_[c];
    // A lone list takes the plain name; with two, Time becomes Time 1 and Time 2.
    list->setAccessibleName(lists_.size() == 1 || name.isEmpty() ? name : QStringLiteral("%1 %2").arg(name).arg(c + 1));
    list->setAccessibleDescription(accessibleDescription());
  }
}
