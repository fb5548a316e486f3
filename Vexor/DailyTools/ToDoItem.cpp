/*
 * Writes an item to a keyed archive and reads it back under the same two keys, giving null instead
 * of a half-filled item.
 */
#include "ToDoItem.h"

void ToDoItem::encode(KeyedArchive::Encoder& coder) const {
  coder.encodeObject(title_, "ItemTitle");
  coder.encodeBool(done_, "Done");
}

std::shared_ptr<ToDoItem> ToDoItem::decode(KeyedArchive::Decoder& coder) {
  const QString* text = coder.decodeObject("ItemTitle").as<QString>();
  if (!text) return nullptr;
  const std::optional<bool> done = coder.decodeBool("Done");
  if (!done) return nullptr;
  auto item = std::make_shared<ToDoItem>(*text);
  item->done_ = *done;
  return item;
}
