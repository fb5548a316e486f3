// The file half of the to-do screen: locating, loading and saving the list.
#include "Core/Bundle.h"
#include "Core/Console.h"
#include "DailyTools/ToDo.h"
#include "Core/FileManager.h"
#include "Archives/KeyedArchive.h"

namespace {
const QString kFileName = QStringLiteral("alltodos.bin");

Error toDoError(ToDo::FileErrorCode code) { return Error(Bundle::identifier(), code); }

// Does the saving and reports through error, which must not be null because it is written without
// a test.
bool writeToDoItems(const ToDoItemList& todoItems, Error* error) {
  const std::optional<QString> url = ToDo::toDoItemsFileURL();
  if (!url) {
    *error = toDoError(ToDo::NoSaveLocation);
    return false;
  }
  QList<const KeyedArchive::Encodable*> items;
  items.reserve(todoItems.size());
  for (const auto& item : todoItems) {
    // A null item stops the process before anything is written, so the file on disk keeps its last
    // content.
    if (!item) qFatal("ToDo::saveToDoItems: the to-do list holds a null item");
    items.append(item.get());
  }
  const std::optional<QByteArray> archive = KeyedArchive::archivedData(items, error);
  // The archive is complete in memory before the file is touched, so an encoding failure leaves
  // the old list in place.
  if (!archive) return false;
  return FileManager::writeFileAtomically(*url, *archive, error);
}
}  // namespace

std::optional<QString> ToDo::toDoItemsFileURL() {
  // Why the folder could not be had does not matter to the callers: each
  // reports its own code for a missing location.
  const QString folder = FileManager::applicationSupportDirectory(true, nullptr);
  if (folder.isEmpty()) return std::nullopt;
  return folder + QLatin1Char('/') + kFileName;
}

std::optional<ToDoItemList> ToDo::loadToDoItems(Error* error) {
  const auto failWith = [error](const Error& e) -> std::optional<ToDoItemList> {
    // Callers may pass null when they need only to know that loading failed.
    if (error) *error = e;
    return std::nullopt;
  };
  const std::optional<QString> url = toDoItemsFileURL();
  if (!url) return failWith(toDoError(NoLoadLocation));

  Error readError;
  // One byte past the archive limit is enough to know a file is too big.
  const std::optional<QByteArray> data =
      FileManager::contentsOfFile(*url, KeyedArchive::maxArchiveSize + 1, &readError);
  // Passed on as it came, since loadList() tells a missing file from an unreadable one by this
  // error.
  if (!data) return failWith(readError);

  const KeyedArchive::ClassDecoders classes{
      {ToDoItem::archivedClass, [](KeyedArchive::Decoder& coder) -> KeyedArchive::Object {
         // A null result from decode() becomes an empty object rather than one holding a null
         // pointer.
         std::shared_ptr<ToDoItem> item = ToDoItem::decode(coder);
         return item ? KeyedArchive::Object(std::move(item)) : KeyedArchive::Object();
       }}};
  Error archiveError;
  const std::optional<KeyedArchive::Object> root = KeyedArchive::unarchiveTopLevelObject(*data, classes, &archiveError);
  if (!root) return failWith(archiveError);

  const auto* elements = root->as<KeyedArchive::Array>();
  // The archive can be well formed and still hold something other than an array at its root.
  if (!elements) return failWith(toDoError(NotAToDoList));
  ToDoItemList items;
  items.reserve(elements->size());
  for (const KeyedArchive::Object& element : *elements) {
    const auto* item = element.as<std::shared_ptr<ToDoItem>>();
    // One wrong element refuses the whole list. Returning the rest would let the next save replace
    // the file with a shortened list.
    if (!item || !*item) return failWith(toDoError(NotAToDoList));
    items.append(*item);
  }
  return items;
}

void ToDo::saveToDoItems(const ToDoItemList& todoItems) {
  Error error;
  // The error goes no further than the console, so callers cannot tell that a save failed.
  if (!writeToDoItems(todoItems, &error))
    Console::print(QStringLiteral("Error writing to persistence: ") + error.description());
}
