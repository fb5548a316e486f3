// Loading and saving the to-do file through the app's code, beside libplist's
// own parse (plist_from_bin, then plist_free) and serialisation (plist_to_bin)
// of the same bytes, for lists of growing length. The per-item columns show
// whether the cost grows linearly; the ratios compare the whole load (read,
// check, parse, decode, free) or save (archive, write, rename) with
// libplist's work alone.
//
//   bench_todo_file           1,000, 10,000 and 100,000 items
//   bench_todo_file --quick   one small list, once

#include <plist/plist.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

#include "Core/FileManager.h"
#include "DailyTools/ToDo.h"

namespace {

// glibc merges freed small blocks only when a large block is allocated or
// freed, so the cost of freeing a large tree lands on whatever runs next.
// Each timed run ends by triggering that merge (a 64 KB block, through a
// volatile pointer so the compiler keeps it), so every side pays for its own
// frees.
void settleAllocator() {
  static void* volatile block;
  block = std::malloc(64 * 1024);
  std::free(block);
}

double timeMs(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  settleAllocator();
  return double(timer.nsecsElapsed()) / 1e6;
}

// The best of runs timings of each, in milliseconds, taking turns so that
// both see the same machine: the least disturbed run of each.
std::pair<double, double> bestMs(int runs, const std::function<void()>& ours, const std::function<void()>& theirs) {
  double bestOurs = std::numeric_limits<double>::max();
  double bestTheirs = bestOurs;
  settleAllocator();
  for (int i = 0; i < runs; ++i) {
    bestOurs = std::min(bestOurs, timeMs(ours));
    bestTheirs = std::min(bestTheirs, timeMs(theirs));
  }
  return {bestOurs, bestTheirs};
}

ToDoItemList makeList(int count) {
  ToDoItemList items;
  items.reserve(count);
  for (int i = 0; i < count; ++i) {
    auto item = std::make_shared<ToDoItem>(QStringLiteral("Buy %1 apples and some pears").arg(i));
    item->setDone(i % 2 == 1);
    items.append(item);
  }
  return items;
}

// libplist's serialisation of tree, handed to use (when given) before it is freed.
void serialise(plist_t tree, const std::function<void(const QByteArray&)>& use) {
  char* out = nullptr;
  uint32_t length = 0;
  plist_to_bin(tree, &out, &length);
  if (!out) qFatal("bench_todo_file: libplist cannot serialise the file");
  if (use) use(QByteArray::fromRawData(out, qsizetype(length)));
  plist_to_bin_free(out);
}

QByteArray fileBytes() {
  QFile file(*ToDo::toDoItemsFileURL());
  if (!file.open(QIODevice::ReadOnly)) qFatal("bench_todo_file: the saved file cannot be read");
  return file.readAll();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool quick = app.arguments().contains(QStringLiteral("--quick"));
  QTemporaryDir data;
  if (!data.isValid()) qFatal("bench_todo_file: no temporary folder");
  qputenv("XDG_DATA_HOME", data.path().toUtf8());

  const QList<int> sizes = quick ? QList<int>{200} : QList<int>{1000, 10000, 100000};
  std::printf(
      "load: our load vs plist_from_bin + plist_free; save: our save vs plist_to_bin, and vs plist_to_bin followed by "
      "the same durable write\n");
  std::printf("%8s %10s %10s %6s %10s %12s %6s %10s %10s %6s %12s %12s %7s\n", "items", "load ms", "plist ms", "ratio",
              "save ms", "plist ms", "ratio", "save ms", "+write ms", "ratio", "load us/item", "save us/item",
              "file KB");
  for (int count : sizes) {
    // Many runs where one is quick, so that the best of them is near the
    // undisturbed cost; few where libplist's serialisation alone takes seconds.
    const int loadRuns = quick ? 1 : count >= 100000 ? 7 : count >= 10000 ? 15 : 31;
    const int saveRuns = quick ? 1 : count >= 100000 ? 2 : count >= 10000 ? 7 : 31;
    const ToDoItemList items = makeList(count);

    // The file of this length, for libplist to parse and serialise.
    ToDo::saveToDoItems(items);
    const QByteArray bytes = fileBytes();
    plist_t tree = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &tree);
    if (!tree) qFatal("bench_todo_file: libplist cannot parse the file");

    const auto [saveMs, serialiseMs] = bestMs(
        saveRuns, [&] { ToDo::saveToDoItems(items); }, [&] { serialise(tree, {}); });
    if (fileBytes() != bytes) qFatal("bench_todo_file: saving the same list twice gave different files");

    // Our save ends in a durable write (written, synced to the disk,
    // renamed over the old file); libplist's serialisation writes nothing.
    // The same write after libplist's serialisation shows what is ours.
    const QString path = *ToDo::toDoItemsFileURL();
    const auto [saveAgainMs, serialiseAndWriteMs] = bestMs(
        saveRuns, [&] { ToDo::saveToDoItems(items); },
        [&] {
          serialise(tree, [&](const QByteArray& out) {
            Error error;
            if (!FileManager::writeFileAtomically(path, out, &error))
              qFatal("bench_todo_file: the file cannot be written: %s", qPrintable(error.description()));
          });
        });
    plist_free(tree);
    ToDo::saveToDoItems(items);  // our file again, for the load

    qsizetype loaded = 0;
    const auto [loadMs, parseMs] = bestMs(
        loadRuns,
        [&] {
          Error error;
          const std::optional<ToDoItemList> list = ToDo::loadToDoItems(&error);
          if (!list) qFatal("bench_todo_file: load failed: %s", qPrintable(error.description()));
          loaded = list->size();
        },
        [&] {
          plist_t root = nullptr;
          plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
          if (!root) qFatal("bench_todo_file: libplist cannot parse the file");
          plist_free(root);
        });
    if (loaded != count) qFatal("bench_todo_file: loaded %lld of %d items", qlonglong(loaded), count);

    std::printf("%8d %10.2f %10.2f %6.2f %10.2f %12.2f %6.2f %10.2f %10.2f %6.2f %12.3f %12.3f %7lld\n", count, loadMs,
                parseMs, loadMs / parseMs, saveMs, serialiseMs, saveMs / serialiseMs, saveAgainMs, serialiseAndWriteMs,
                saveAgainMs / serialiseAndWriteMs, 1000.0 * loadMs / count, 1000.0 * saveMs / count,
                qlonglong(bytes.size() / 1024));
    std::fflush(stdout);
  }
  return 0;
}
