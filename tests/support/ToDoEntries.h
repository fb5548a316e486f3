// To-do lists as (title, done) pairs, for tests that write a list, read
// one back, or compare what the file holds.
#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <utility>

#include "DailyTools/ToDo.h"

using Entries = QList<std::pair<QString, bool>>;

inline ToDoItemList makeList(const Entries& entries) {
  ToDoItemList items;
  for (const auto& [title, done] : entries) {
    auto item = std::make_shared<ToDoItem>(title);
    item->setDone(done);
    items.append(item);
  }
  return items;
}

inline Entries entriesOf(const ToDoItemList& items) {
  Entries entries;
  for (const auto& item : items) entries.append({item->title(), item->done()});
  return entries;
}

// Saved the way the app saves.
inline void writeList(const Entries& entries) { ToDo::saveToDoItems(makeList(entries)); }

// What the file holds now, as the app would load it; empty when it loads nothing.
inline Entries fileEntries() {
  Error error;
  const auto items = ToDo::loadToDoItems(&error);
  return items ? entriesOf(*items) : Entries{};
}
