// The to-do file: where it lives, saving and loading the list, files written
// by another keyed-archive writer, and every way a load or a save can fail.

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtEndian>
#include <QtTest>
#include <csignal>
#include <memory>

#include "Core/Bundle.h"
#include "Core/Console.h"
#include "DailyTools/ToDo.h"
#include "Archives/KeyedArchive.h"
#include "TestEnvironment.h"

using Entries = QList<std::pair<QString, bool>>;

namespace {

ToDoItemList makeList(const Entries& entries) {
  ToDoItemList items;
  for (const auto& [title, done] : entries) {
    auto item = std::make_shared<ToDoItem>(title);
    item->setDone(done);
    items.append(item);
  }
  return items;
}

Entries entriesOf(const ToDoItemList& items) {
  Entries entries;
  for (const auto& item : items) entries.append({item->title(), item->done()});
  return entries;
}

QString filePath() { return ToDo::toDoItemsFileURL().value_or(QString()); }

void writeFile(const QByteArray& bytes) {
  QFile file(filePath());
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFixture(const QString& name) {
  QFile file(QStringLiteral(TEST_DATA_DIR "/") + name);
  if (!file.open(QIODevice::ReadOnly)) qFatal("missing test fixture %s", qPrintable(name));
  return file.readAll();
}

QByteArray bigEndian32(quint32 value) {
  QByteArray bytes(4, 0);
  qToBigEndian(value, bytes.data());
  return bytes;
}

// A binary property list put together object by object, with 4-byte
// references and offsets, for shapes that no writer produces.
QByteArray rawPlist(const QList<QByteArray>& objects, quint64 top = 0) {
  QByteArray out = "bplist00";
  QList<quint32> offsets;
  for (const QByteArray& object : objects) {
    offsets.append(quint32(out.size()));
    out += object;
  }
  const quint64 table = quint64(out.size());
  for (quint32 offset : offsets) out += bigEndian32(offset);
  QByteArray trailer(32, 0);
  trailer[6] = 4;
  trailer[7] = 4;
  qToBigEndian(quint64(objects.size()), trailer.data() + 8);
  qToBigEndian(top, trailer.data() + 16);
  qToBigEndian(table, trailer.data() + 24);
  return out + trailer;
}

QByteArray arrayOf(const QList<quint32>& refs) {
  QByteArray object(1, char(0xA0 | refs.size()));
  for (quint32 ref : refs) object += bigEndian32(ref);
  return object;
}

// Lowers the largest file this process may write, as a full disk would, and
// puts it back afterwards. Writing past it fails with EFBIG instead of the
// signal that would end the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace

class TestToDoFile : public QObject {
  Q_OBJECT

 private slots:
  void init() { env_ = std::make_unique<TestEnvironment>(); }
  void cleanup() { env_.reset(); }

  void fileLivesInTheAppDataFolder();
  void firstStartFindsNoFile();
  void saveAndLoadKeepTheList_data();
  void saveAndLoadKeepTheList();
  void saveReplacesTheWholeList();
  void readsListsWrittenByPlistlib_data();
  void readsListsWrittenByPlistlib();
  void plistlibReadsOurFile();
  void refusedFiles_data();
  void refusedFiles();
  void malformedPropertyLists_data();
  void malformedPropertyLists();
  void everyTruncationIsRefused();
  void oversizedFileIsRefused();
  void unreadableFileGivesReadError();
  void missingFolderFailsLoadAndSave();
  void failedWriteKeepsTheOldFile();

 private:
  std::unique_ptr<TestEnvironment> env_;
};

void TestToDoFile::fileLivesInTheAppDataFolder() {
  const QString folder = env_->dataDir() + "/" + Bundle::identifier();
  QVERIFY(!QFileInfo::exists(folder));
  QCOMPARE(ToDo::toDoItemsFileURL().value_or(QString()), folder + "/alltodos.bin");
  // Locating makes the folder; only a save makes the file.
  QVERIFY(QFileInfo(folder).isDir());
  QVERIFY(!QFileInfo::exists(folder + "/alltodos.bin"));
}

void TestToDoFile::firstStartFindsNoFile() {
  Error error;
  QVERIFY(!ToDo::loadToDoItems(&error));
  QCOMPARE(error.domain(), QStringLiteral("NSCocoaErrorDomain"));
  QCOMPARE(error.code(), 260);
  QVERIFY(Console::captured().isEmpty());
}

void TestToDoFile::saveAndLoadKeepTheList_data() {
  QTest::addColumn<Entries>("entries");
  QTest::newRow("empty list") << Entries{};
  QTest::newRow("white space kept") << Entries{{"  Buy milk ", false}, {"\tstretch\t", true}};
  QTest::newRow("false stays false") << Entries{{"Not yet", false}};
  QTest::newRow("empty title") << Entries{{"", true}};
  QTest::newRow("beyond ASCII") << Entries{{"Gemüse & Obst", false}, {"Äpfel 🍎 kaufen", true}, {"水を飲む", false}};
  QTest::newRow("NUL inside a title") << Entries{{QString("before") + QChar(0) + "after", true}};
  Entries many;
  for (int i = 0; i < 1500; ++i) many.append({QStringLiteral("Item %1").arg(i), i % 3 == 0});
  QTest::newRow("order of many items") << many;
}

void TestToDoFile::saveAndLoadKeepTheList() {
  QFETCH(Entries, entries);
  ToDo::saveToDoItems(makeList(entries));
  QVERIFY(QFileInfo::exists(filePath()));
  Error error;
  const std::optional<ToDoItemList> loaded = ToDo::loadToDoItems(&error);
  QVERIFY2(loaded, qPrintable(error.description()));
  QCOMPARE(entriesOf(*loaded), entries);
  QVERIFY(Console::captured().isEmpty());
}

void TestToDoFile::saveReplacesTheWholeList() {
  ToDo::saveToDoItems(
      makeList({{"One with a much longer title than the next", false}, {"Two", true}, {"Three", false}}));
  ToDo::saveToDoItems(makeList({{"Only", true}}));
  const std::optional<ToDoItemList> loaded = ToDo::loadToDoItems(nullptr);
  QVERIFY(loaded);
  QCOMPARE(entriesOf(*loaded), (Entries{{"Only", true}}));
}

void TestToDoFile::readsListsWrittenByPlistlib_data() {
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<Entries>("entries");
  QTest::newRow("NSArray") << "plistlib_items.bin"
                           << Entries{{"  Buy milk  ", false},
                                      {QString::fromUtf8("Gemüse & Obst 🍎"), true},
                                      {"", false},
                                      {"Tab\there", true}};
  QTest::newRow("NSMutableArray") << "plistlib_mutable_array.bin" << Entries{{"Call Anna", true}};
}

void TestToDoFile::readsListsWrittenByPlistlib() {
  QFETCH(QString, fixture);
  QFETCH(Entries, entries);
  writeFile(readFixture(fixture));
  Error error;
  const std::optional<ToDoItemList> loaded = ToDo::loadToDoItems(&error);
  QVERIFY2(loaded, qPrintable(error.description()));
  QCOMPARE(entriesOf(*loaded), entries);
}

void TestToDoFile::plistlibReadsOurFile() {
  const QString python = QStringLiteral("/usr/bin/python3");
  if (!QFileInfo(python).isExecutable()) QSKIP("needs /usr/bin/python3");
  const Entries entries{{"  Buy milk  ", false}, {QString::fromUtf8("Äpfel 🍎"), true}, {"", false}};
  ToDo::saveToDoItems(makeList(entries));

  // Prints what a reader that knows only the keyed-archive layout finds.
  const char* script = R"(
import json, plistlib, sys
top = plistlib.load(open(sys.argv[1], 'rb'))
objects = top['$objects']
def at(uid): return objects[uid.data]
def described(o): return {'name': at(o['$class'])['$classname'], 'chain': at(o['$class'])['$classes']}
root = at(top['$top']['root'])
print(json.dumps({
  'archiver': top['$archiver'], 'version': top['$version'], 'first': objects[0],
  'root': described(root),
  'items': [dict(described(at(r)), title=at(at(r)['ItemTitle']), done=at(r)['Done'],
                 doneIsBool=type(at(r)['Done']) is bool) for r in root['NS.objects']]}))
)";
  QProcess process;
  process.start(python, {"-c", script, filePath()});
  QVERIFY(process.waitForFinished(60000));
  QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
  const QJsonObject found = QJsonDocument::fromJson(process.readAllStandardOutput()).object();

  QCOMPARE(found["archiver"].toString(), QStringLiteral("NSKeyedArchiver"));
  QCOMPARE(found["version"].toInt(), 100000);
  QCOMPARE(found["first"].toString(), QStringLiteral("$null"));
  const QJsonObject root = found["root"].toObject();
  const QString rootClass = root["name"].toString();
  QVERIFY2(rootClass == "NSArray" || rootClass == "NSMutableArray", qPrintable(rootClass));
  QVERIFY(root["chain"].toArray().contains("NSArray"));
  const QJsonArray items = found["items"].toArray();
  QCOMPARE(items.size(), entries.size());
  for (int i = 0; i < items.size(); ++i) {
    const QJsonObject item = items[i].toObject();
    QCOMPARE(item["name"].toString(), QStringLiteral("Vexor.ToDoItem"));
    QCOMPARE(item["chain"].toArray(), (QJsonArray{"Vexor.ToDoItem", "NSObject"}));
    QCOMPARE(item["title"].toString(), entries[i].first);
    QCOMPARE(item["done"].toBool(), entries[i].second);
    QVERIFY(item["doneIsBool"].toBool());
  }
}

void TestToDoFile::refusedFiles_data() {
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<QString>("domain");
  QTest::addColumn<int>("code");
  const QString app = Bundle::identifier();
  const QString cocoa = QStringLiteral("NSCocoaErrorDomain");
  // The archive reads, but its root is not a list of items.
  QTest::newRow("root is one item") << "root_is_item.bin" << app << 11;
  QTest::newRow("root is a text") << "root_is_text.bin" << app << 11;
  QTest::newRow("no root") << "root_missing.bin" << app << 11;
  QTest::newRow("root is nil") << "root_is_null.bin" << app << 11;
  QTest::newRow("element is a text") << "element_is_text.bin" << app << 11;
  QTest::newRow("element is a list") << "element_is_array.bin" << app << 11;
  // An item that declines to decode ends the read.
  QTest::newRow("item without Done") << "item_without_done.bin" << cocoa << 4864;
  QTest::newRow("Done is a number") << "done_not_boolean.bin" << cocoa << 4864;
  QTest::newRow("title is a number") << "item_title_not_text.bin" << cocoa << 4864;
  QTest::newRow("item without title") << "item_without_title.bin" << cocoa << 4864;
  // Not a keyed archive the unarchiver can read.
  QTest::newRow("unknown class") << "unknown_class.bin" << cocoa << 4864;
  QTest::newRow("dangling reference") << "dangling_uid.bin" << cocoa << 4864;
  QTest::newRow("list containing itself") << "cyclic_array.bin" << cocoa << 4864;
  QTest::newRow("lists nested 1000 deep") << "deep_object_nesting.bin" << cocoa << 4864;
  QTest::newRow("other archiver") << "wrong_archiver.bin" << cocoa << 4864;
  QTest::newRow("plain property list") << "plain_plist.bin" << cocoa << 4864;
  QTest::newRow("text file") << "not_a_plist.bin" << cocoa << 4864;
  QTest::newRow("shared lists expanding to 14^24") << "shared_expansion.bin" << cocoa << 4864;
}

void TestToDoFile::refusedFiles() {
  QFETCH(QString, fixture);
  QFETCH(QString, domain);
  QFETCH(int, code);
  writeFile(readFixture(fixture));
  Error error;
  QVERIFY(!ToDo::loadToDoItems(&error));
  QCOMPARE(error.domain(), domain);
  QCOMPARE(error.code(), code);
  QCOMPARE(error.description(),
           QStringLiteral("The operation couldn't be completed. (%1 error %2.)").arg(domain).arg(code));
}

void TestToDoFile::malformedPropertyLists_data() {
  QTest::addColumn<QByteArray>("bytes");
  const QByteArray yes(1, char(0x09));

  QList<QByteArray> chain;
  for (quint32 i = 0; i < 100000; ++i) chain.append(arrayOf({i + 1}));
  chain.append(yes);
  QTest::newRow("arrays nested 100000 deep") << rawPlist(chain);

  QTest::newRow("array containing itself") << rawPlist({arrayOf({0})});
  QTest::newRow("reference past the last object") << rawPlist({arrayOf({99}), yes});

  QByteArray hugeCount("\xAF\x13", 2);
  hugeCount += QByteArray("\x40\0\0\0\0\0\0\0", 8);
  QTest::newRow("element count of 2^62") << rawPlist({hugeCount + bigEndian32(1), yes});

  QByteArray beyond = rawPlist({arrayOf({1}), yes});
  beyond.replace(beyond.size() - 32 - 8, 4, bigEndian32(0x7FFFFFF0));
  QTest::newRow("object offset beyond the file") << beyond;

  QByteArray numberKey(1, char(0xD1));
  numberKey += bigEndian32(1) + bigEndian32(2);
  QTest::newRow("number as a dictionary key") << rawPlist({numberKey, QByteArray("\x10\x01", 2), yes});

  QByteArray tooMany = rawPlist({yes});
  qToBigEndian(quint64(1) << 40, tooMany.data() + tooMany.size() - 24);
  QTest::newRow("object count beyond the file") << tooMany;
}

void TestToDoFile::malformedPropertyLists() {
  QFETCH(QByteArray, bytes);
  writeFile(bytes);
  Error error;
  QVERIFY(!ToDo::loadToDoItems(&error));
  QVERIFY(error.is(Error::cocoaDomain(), Error::CoderReadCorrupt));
}

void TestToDoFile::everyTruncationIsRefused() {
  ToDo::saveToDoItems(makeList({{"Buy milk", false}, {QString::fromUtf8("Äpfel 🍎"), true}}));
  QFile file(filePath());
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray whole = file.readAll();
  file.close();
  for (qsizetype length = 0; length < whole.size(); ++length) {
    writeFile(whole.left(length));
    Error error;
    QVERIFY2(!ToDo::loadToDoItems(&error), qPrintable(QString::number(length)));
    QVERIFY2(error.is(Error::cocoaDomain(), Error::CoderReadCorrupt), qPrintable(QString::number(length)));
  }
}

void TestToDoFile::oversizedFileIsRefused() {
  // A valid archive padded past the size limit: the reader must not take on
  // a file of any size.
  ToDo::saveToDoItems(makeList({{"Buy milk", false}}));
  QFile file(filePath());
  QVERIFY(file.open(QIODevice::ReadWrite));
  QVERIFY(file.resize(KeyedArchive::maxArchiveSize + 1));
  file.close();
  Error error;
  QVERIFY(!ToDo::loadToDoItems(&error));
  QVERIFY(error.is(Error::cocoaDomain(), Error::CoderReadCorrupt));
}

void TestToDoFile::unreadableFileGivesReadError() {
  QVERIFY(QDir().mkpath(filePath()));  // a folder where the file should be
  Error error;
  QVERIFY(!ToDo::loadToDoItems(&error));
  QCOMPARE(error.domain(), QStringLiteral("NSCocoaErrorDomain"));
  QCOMPARE(error.code(), int(Error::FileReadUnknown));

  ToDo::saveToDoItems(makeList({{"Buy milk", false}}));
  QCOMPARE(Console::captured(), QStringList{"Error writing to persistence: The operation couldn't be completed. "
                                            "(NSCocoaErrorDomain error 512.)"});
}

void TestToDoFile::missingFolderFailsLoadAndSave() {
  // A plain file where the data folder's parent should be: nobody can make it.
  QFile blocker(env_->dataDir() + "/blocker");
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  qputenv("XDG_DATA_HOME", (blocker.fileName() + "/share").toUtf8());
  QVERIFY(!ToDo::toDoItemsFileURL());

  Error error;
  QVERIFY(!ToDo::loadToDoItems(&error));
  QVERIFY(error.is(Bundle::identifier(), 12));
  QVERIFY(Console::captured().isEmpty());

  ToDo::saveToDoItems(makeList({{"Buy milk", false}}));
  QCOMPARE(
      Console::captured(),
      QStringList{QStringLiteral("Error writing to persistence: The operation couldn't be completed. (%1 error 10.)")
                      .arg(Bundle::identifier())});
}

void TestToDoFile::failedWriteKeepsTheOldFile() {
  const Entries saved{{"Buy milk", false}, {"Call Anna", true}};
  ToDo::saveToDoItems(makeList(saved));
  QFile file(filePath());
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();

  Entries longer;
  for (int i = 0; i < 5000; ++i) longer.append({QStringLiteral("A rather long to-do item, number %1").arg(i), false});
  {
    // The disk fills up a few kilobytes into the new file.
    const FileSizeLimit limit(8 * 1024);
    ToDo::saveToDoItems(makeList(longer));
  }
  QCOMPARE(Console::captured(), QStringList{"Error writing to persistence: The operation couldn't be completed. "
                                            "(NSCocoaErrorDomain error 512.)"});
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), before);
  file.close();
  const std::optional<ToDoItemList> loaded = ToDo::loadToDoItems(nullptr);
  QVERIFY(loaded);
  QCOMPARE(entriesOf(*loaded), saved);
  // Nothing half-written is left beside it.
  QCOMPARE(QDir(QFileInfo(filePath()).path()).entryList(QDir::Files), QStringList{"alltodos.bin"});
}

QTEST_MAIN(TestToDoFile)
#include "tst_todofile.moc"
