// libFuzzer target for the to-do file's reader: any bytes go through the
// keyed-archive unarchiver with the to-do item class, as a load does. Beyond
// not crashing, hanging or running out of memory, a list that reads must
// write back and read again to the same items.

#include <cstdint>
#include <cstdlib>

#include "DailyTools/ToDoItem.h"
#include "Archives/KeyedArchive.h"

namespace {

const KeyedArchive::ClassDecoders& classes() {
  static const KeyedArchive::ClassDecoders decoders{
      {ToDoItem::archivedClass, [](KeyedArchive::Decoder& coder) -> KeyedArchive::Object {
         std::shared_ptr<ToDoItem> item = ToDoItem::decode(coder);
         return item ? KeyedArchive::Object(std::move(item)) : KeyedArchive::Object();
       }}};
  return decoders;
}

// The items of a root object that is a list of to-do items; false otherwise.
bool itemsOf(const KeyedArchive::Object& root, ToDoItemList* items) {
  const auto* elements = root.as<KeyedArchive::Array>();
  if (!elements) return false;
  for (const KeyedArchive::Object& element : *elements) {
    const auto* item = element.as<std::shared_ptr<ToDoItem>>();
    if (!item || !*item) return false;
    items->append(*item);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(KeyedArchive::maxArchiveSize)) return 0;
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  Error error;
  const std::optional<KeyedArchive::Object> root = KeyedArchive::unarchiveTopLevelObject(bytes, classes(), &error);
  if (!root) {
    if (!error.is(Error::cocoaDomain(), Error::CoderReadCorrupt)) std::abort();
    return 0;
  }
  ToDoItemList items;
  if (!itemsOf(*root, &items)) return 0;

  QList<const KeyedArchive::Encodable*> encodables;
  for (const auto& item : items) encodables.append(item.get());
  const std::optional<QByteArray> again = KeyedArchive::archivedData(encodables, &error);
  if (!again) return 0;  // more than an archive may hold once rewritten
  const std::optional<KeyedArchive::Object> reread = KeyedArchive::unarchiveTopLevelObject(*again, classes(), &error);
  ToDoItemList rereadItems;
  if (!reread || !itemsOf(*reread, &rereadItems) || rereadItems.size() != items.size()) std::abort();
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (rereadItems[i]->title() != items[i]->title() || rereadItems[i]->done() != items[i]->done()) std::abort();
  }
  return 0;
}
