// The to-do file: where it lives, saving and loading the list, files written
// by another keyed-archive writer, and every way a load or a save can fail.

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtEndian>
#include <QtTest>
#include <csignal>
#include <cstring>
#include <memory>

#include "Archives/KeyedArchive.h"
#include "Core/Bundle.h"
#include "Core/Console.h"
#include "DailyTools/ToDo.h"
#include "TestEnvironment.h"
#include "ToDoEntries.h"

namespace {

// Asking for the path also creates the app's folder, so the helpers can open the file without
// making a folder first. It is empty when the location cannot be found.
QString filePath() { return ToDo::toDoItemsFileURL().value_or(QString()); }

// Returns nothing because QVERIFY and QCOMPARE leave the function they stand in with a plain
// return.
void writeFile(const QByteArray& bytes) {
  QFile file(filePath());
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

// A missing fixture ends the whole run. An empty result would be refused as a corrupt archive and
// let a refusal test pass for the wrong reason.
QByteArray readFixture(const QString& name) {
  QFile file(QStringLiteral(TEST_DATA_DIR "/") + name);
  if (!file.open(QIODevice::ReadOnly)) qFatal("missing test fixture %s", qPrintable(name));
  return file.readAll();
}

// Binary property lists store their numbers with the highest byte first, whatever the machine
// does: 0x7FFFFFF0 becomes the bytes 7F FF FF F0.
QByteArray bigEndian32(quint32 value) {
  QByteArray bytes(4, 0);
  qToBigEndian(value, bytes.data());
  return bytes;
}

// A binary property list put together object by object, with 4-byte
// references and offsets, for shapes that no writer produces.
QByteArray rawPlist(const QList<QByteArray>& objects, quint64 top = 0) {
  // The header takes 8 bytes, so the first object starts at offset 8. With a one-element array (5
  // bytes) and a boolean (1 byte) the offsets are 8 and 13, the offset table starts at 14, and the
  // file is 14 + 8 + 32 = 54 bytes long.
  QByteArray out = "bplist00";
  QList<quint32> offsets;
  for (const QByteArray& object : objects) {
    // Noted before the object is appended, while the size is still the object's start.
    offsets.append(quint32(out.size()));
    out += object;
  }
  const quint64 table = quint64(out.size());
  for (quint32 offset : offsets) out += bigEndian32(offset);
  // The trailer is the last 32 bytes. Byte 6 is the width of an offset, byte 7 the width of a
  // reference, and then come three 8-byte numbers: object count, top object and start of the
  // offset table.
  QByteArray trailer(32, 0);
  trailer[6] = 4;
  trailer[7] = 4;
  qToBigEndian(quint64(objects.size()), trailer.data() + 8);
  qToBigEndian(top, trailer.data() + 16);
  qToBigEndian(table, trailer.data() + 24);
  return out + trailer;
}

// The marker's low four bits hold the count, so this works for at most 14 references; 15 there
// would mean that the count follows separately. One reference gives the marker 0xA1 and an object
// of 5 bytes.
QByteArray arrayOf(const QList<quint32>& refs) {
  QByteArray object(1, char(0xA0 | refs.size()));
  for (quint32 ref : refs) object += bigEndian32(ref);
  return object;
}

// The titles plistlib finds in the to-do file, or a message saying why there are none.
std::optional<QStringList> plistlibTitles(QString* why) {
  const QString python = QStringLiteral("/usr/bin/python3");
  // The message must begin with "needs": the caller skips its check on that word and treats other
  // messages as failures.
  if (!QFileInfo(python).isExecutable()) {
    *why = QStringLiteral("needs /usr/bin/python3");
    return std::nullopt;
  }
  // Follows the references by hand, from the root to its elements and from each element to its
  // title. json.dumps escapes what is not ASCII, so the encoding of the pipe cannot alter a title.
  const char* script = R"(
import json, plistlib, sys
top = plistlib.load(open(sys.argv[1], 'rb'))
objects = top['$objects']
root = objects[top['$top']['root'].data]
print(json.dumps([objects[objects[r.data]['ItemTitle'].data] for r in root['NS.objects']]))
)";
  QProcess process;
  // After -c and the script, the path arrives as sys.argv[1]. No shell is involved, so it needs no
  // quoting.
  process.start(python, {"-c", script, filePath()});
  // An exception in the script ends Python with a code other than 0, and its traceback on standard
  // error becomes the message.
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    *why = QString::fromUtf8(process.readAllStandardError());
    return std::nullopt;
  }
  QStringList titles;
  for (const QJsonValue& title : QJsonDocument::fromJson(process.readAllStandardOutput()).array())
    titles.append(title.toString());
  return titles;
}

// Makes something at path that is not a regular file, and removes it again.
class SpecialFile {
 public:
  // Any kind but "FIFO" and "socket" makes a link to a device. A failure is kept in made_ for the
  // test to check, since a constructor has no result to return.
  SpecialFile(const QString& kind, const QString& path) : path_(QFile::encodeName(path)) {
    if (kind == "FIFO") {
      // The process's umask may take bits away from 0666, so a test that depends on the mode has
      // to set it afterwards.
      made_ = ::mkfifo(path_.constData(), 0666) == 0;
    } else if (kind == "socket") {
      // Creating the socket puts nothing in the folder yet; binding it to the path does.
      socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // The address has a short, fixed room for the path. Asking for strictly less keeps a zero
      // after it, as the structure starts zeroed. A longer path leaves made_ false.
      if (socket_ >= 0 && size_t(path_.size()) < sizeof(address.sun_path)) {
        std::memcpy(address.sun_path, path_.constData(), size_t(path_.size()));
        made_ = ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
      }
    } else {
      // The link itself is what stands at the path; opening it leads to the device.
      made_ = ::symlink("/dev/zero", path_.constData()) == 0;
    }
  }
  ~SpecialFile() {
    // Closing the socket does not remove its entry from the folder, so the path is unlinked as
    // well.
    if (socket_ >= 0) ::close(socket_);
    ::unlink(path_.constData());
  }
  bool made() const { return made_; }
  // Whether what is at path is still no regular file.
  bool untouched() const {
    // lstat looks at the link and not at its target, so a link replaced by a regular file is
    // noticed, as is a path with nothing left at it.
    struct stat st {};
    return ::lstat(path_.constData(), &st) == 0 && !S_ISREG(st.st_mode);
  }

 private:
  // Kept in the file system's encoding, as the system calls take it, so that creation, check and
  // removal use the same bytes.
  QByteArray path_;
  // Stays -1 for the kinds that open no socket, which tells the destructor there is nothing to
  // close.
  int socket_ = -1;
  bool made_ = false;
};

// Lowers the largest file this process may write, as a full disk would, and
// puts it back afterwards. Writing past it fails with EFBIG instead of the
// signal that would end the process.
class FileSizeLimit {
 public:
  // The limit holds for the whole process and for every file it writes, so an object of this class
  // should live only around the write under test.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Ignored before the limit is lowered, so there is no moment at which a write could raise the
    // fatal signal.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit goes down. A process without privileges cannot raise its hard limit
    // again, and the destructor has to restore the old value.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The reverse order of the constructor: the limit is lifted before the signal gets its old
    // handling back.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

// The permission tests run the file operations in a child process, as the
// user "nobody" when the tests run as root (who may read and write anything):
// this same program, started with kProbe, the operation and its titles.
constexpr char kProbe[] = "--todo-file-probe";
// Tells a failed change of user apart from the probe's own end, which returns 0. The parent turns
// it into a reason to skip.
constexpr int kCannotDropPrivileges = 97;

// The child's side: "load" prints what the load gave, "save" saves unfinished
// items with the titles given and leaves the printing to the save.
int runProbe(int argc, char** argv) {
  // Saving and loading need no windows, so the child does without a display.
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(2);
  // value(0) is empty when no operation was given; then neither branch runs and nothing is
  // printed.
  if (args.value(0) == "load") {
    Error error;
    const std::optional<ToDoItemList> items = ToDo::loadToDoItems(&error);
    if (items)
      Console::print(QStringLiteral("loaded %1").arg(items->size()));
    else
      Console::print(QStringLiteral("error %1 %2").arg(error.domain()).arg(error.code()));
  } else if (args.value(0) == "save") {
    Entries entries;
    for (const QString& title : args.mid(1)) entries.append({title, false});
    ToDo::saveToDoItems(makeList(entries));
  }
  // The code is 0 even when the load or save failed. The parent judges those by the printed lines,
  // and another code means that the probe itself broke.
  return 0;
}

// Either skipReason is set and lines is empty, or lines holds what the child printed, with a last
// line about its exit if it ended badly.
struct ProbeResult {
  QStringList lines;
  QString skipReason;  // set when the child could not run as another user
};

// Runs the probe with args, the largest file it may write lowered to
// fileSizeLimit bytes when that is not 0.
ProbeResult probe(const QStringList& args, rlim_t fileSizeLimit = 0) {
  // An ordinary user is already bound by file modes, so the child changes its user only when
  // started by root.
  const bool asRoot = ::geteuid() == 0;
  uid_t uid = 0;
  gid_t gid = 0;
  if (asRoot) {
    // Looked up before the fork, where library calls are still unrestricted. The entry may be
    // overwritten by a later lookup, so the two numbers are copied out.
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) return {{}, QStringLiteral("runs as root and finds no user \"nobody\" to test permissions as")};
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
  }
  QProcess process;
  // The child is this same executable; main sees kProbe as the first argument and runs the probe
  // instead of the tests.
  process.setProgram(QCoreApplication::applicationFilePath());
  process.setArguments(QStringList{kProbe} + args);
  // Runs in the child between fork and exec, so neither the limit nor the change of user touches
  // the test process. The captures are copies.
  process.setChildProcessModifier([=] {
    if (fileSizeLimit != 0) {
      // An ignored signal stays ignored across exec, whereas a handler function would not.
      std::signal(SIGXFSZ, SIG_IGN);
      // Here the hard limit goes down too, since the child ends with its one operation and has
      // nothing to restore.
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The user goes last: after giving up root, the process may no longer change its groups.
    // Clearing the extra groups matters as well, or root's would still grant access. The first
    // failure ends the child.
    if (asRoot && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
      ::_exit(kCannotDropPrivileges);
  });
  process.start();
  // This also covers a program file that "nobody" may not execute, for instance in a private build
  // folder. The test is then skipped and not failed.
  if (!process.waitForStarted(60000))
    return {{}, QStringLiteral("cannot start the test program as \"nobody\": ") + process.errorString()};
  process.waitForFinished(60000);
  if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == kCannotDropPrivileges)
    return {{}, QStringLiteral("runs as root and cannot switch to the user \"nobody\"")};
  ProbeResult result;
  const QString output = QString::fromUtf8(process.readAllStandardOutput());
  // Without SkipEmptyParts the final line break would add an empty last line and upset the
  // comparison.
  result.lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The added line matches no expected output, so the comparison fails and shows the child's error
  // text.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    result.lines.append(QStringLiteral("exit %1: %2").arg(process.exitCode()).arg(process.readAllStandardError()));
  return result;
}

// Gives paths their modes for a test and opens them up again afterwards, so
// the fixture's folder can always be removed.
class Modes {
 public:
  // Must run before anything that removes entries from these folders, because removing one needs
  // write permission on its folder.
  ~Modes() {
    for (const QByteArray& path : paths_) ::chmod(path.constData(), 0755);
  }
  bool set(const QString& path, mode_t mode) {
    // Remembered before the mode is changed, so the path is reset even if this call fails. Newest
    // first means that a file is reset before the folder set ahead of it.
    paths_.prepend(QFile::encodeName(path));
    return ::chmod(paths_.first().constData(), mode) == 0;
  }

 private:
  QList<QByteArray> paths_;
};

// For 512, a write failing for no nearer reason, the line ends in "error 512.)"; 513 stands there
// when permission is lacking.
QString writeErrorLine(int code) {
  return QStringLiteral(
             "Error writing to persistence: The operation couldn't be completed. (NSCocoaErrorDomain "
             "error %1.)")
      .arg(code);
}

}  // namespace

class TestToDoFile : public QObject {
  Q_OBJECT

 private slots:
  // A new environment for each test and each data row, so every one starts without a to-do file
  // and with no captured output.
  void init() { env_ = std::make_unique<TestEnvironment>(); }
  void cleanup() { env_.reset(); }

  // Qt Test runs these slots in the order declared. A slot ending in _data is not a test itself
  // but fills the table for the one named before the ending.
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
  void loneSurrogatesAreWrittenAsReplacement();
  void nonRegularFilesFailAtOnce_data();
  void nonRegularFilesFailAtOnce();
  void permissions_data();
  void permissions();

 private:
  std::unique_ptr<TestEnvironment> env_;
};

void TestToDoFile::fileLivesInTheAppDataFolder() {
  // Put together by hand: filePath() would create the folder and spoil the check that it does not
  // exist yet.
  const QString folder = env_->dataDir() + "/" + Bundle::identifier();
  QVERIFY(!QFileInfo::exists(folder));
  QCOMPARE(ToDo::toDoItemsFileURL().value_or(QString()), folder + "/alltodos.bin");
  // Locating makes the folder; only a save makes the file.
  QVERIFY(QFileInfo(folder).isDir());
  QVERIFY(!QFileInfo::exists(folder + "/alltodos.bin"));
}

void TestToDoFile::firstStartFindsNoFile() {
  Error error;
  // Having no file yet is still an error to the loader, and its code 260 lets a caller tell a
  // first start from a damaged list.
  QVERIFY(!ToDo::loadToDoItems(&error));
  QCOMPARE(error.domain(), QStringLiteral("NSCocoaErrorDomain"));
  QCOMPARE(error.code(), 260);
  // A failed load reports through its error argument alone and prints nothing; a failed save does
  // the opposite.
  QVERIFY(Console::captured().isEmpty());
}

void TestToDoFile::saveAndLoadKeepTheList_data() {
  QTest::addColumn<Entries>("entries");
  QTest::newRow("empty list") << Entries{};
  QTest::newRow("white space kept") << Entries{{"  Buy milk ", false}, {"\tstretch\t", true}};
  QTest::newRow("false stays false") << Entries{{"Not yet", false}};
  QTest::newRow("empty title") << Entries{{"", true}};
  QTest::newRow("beyond ASCII") << Entries{{"Gemüse & Obst", false}, {"Äpfel 🍎 kaufen", true}, {"水を飲む", false}};
  // Joined from pieces, because a zero character inside a plain literal would end the text there.
  QTest::newRow("NUL inside a title") << Entries{{QString("before") + QChar(0) + "after", true}};
  Entries many;
  // Every third item is finished, beginning with number 0, so a shifted or swapped item shows in
  // its flag as well as its title. With 1500 different titles the archive holds more than 255
  // objects, too many for one-byte references.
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
  // A failed save gives no result and only prints, so silence here is the sign that it worked.
  QVERIFY(Console::captured().isEmpty());
}

void TestToDoFile::saveReplacesTheWholeList() {
  // The first list is longer on purpose: if the second were written over it without cutting the
  // file, old bytes would remain at the end and spoil the archive.
  ToDo::saveToDoItems(
      makeList({{"One with a much longer title than the next", false}, {"Two", true}, {"Three", false}}));
  ToDo::saveToDoItems(makeList({{"Only", true}}));
  // Passing null for the error is allowed when the caller does not want the reason.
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
  // A number under "Done" stands for its truth value.
  QTest::newRow("Done as 1") << "done_not_boolean.bin" << Entries{{"Flag as number", true}};
  // Zero is false and any other number is true, also 2 and -1; comparing with 1 would get the last
  // two wrong.
  QTest::newRow("Done as integers") << "done_as_integers.bin"
                                    << Entries{{"Zero", false}, {"One", true}, {"Two", true}, {"Minus one", true}};
  // The XML form of the same archives.
  QTest::newRow("XML") << "xml_items.plist"
                       << Entries{{"  Buy milk  ", false},
                                  {QString::fromUtf8("Gemüse & Obst 🍎 <&>"), true},
                                  {"", false},
                                  {"Tab\there", true}};
  QTest::newRow("XML, Done as integers") << "xml_done_as_integer.plist" << Entries{{"Zero", false}, {"Seven", true}};
}

void TestToDoFile::readsListsWrittenByPlistlib() {
  QFETCH(QString, fixture);
  QFETCH(Entries, entries);
  // The fixture takes the place of the app's own file, so it is read along the normal path.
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
  // The script gets the file's path as its first argument and prints one JSON object, which the
  // checks below take apart.
  process.start(python, {"-c", script, filePath()});
  QVERIFY(process.waitForFinished(60000));
  QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
  // Output that is not JSON gives an empty object, so the first comparison below fails instead of
  // anything crashing.
  const QJsonObject found = QJsonDocument::fromJson(process.readAllStandardOutput()).object();

  QCOMPARE(found["archiver"].toString(), QStringLiteral("NSKeyedArchiver"));
  QCOMPARE(found["version"].toInt(), 100000);
  QCOMPARE(found["first"].toString(), QStringLiteral("$null"));
  const QJsonObject root = found["root"].toObject();
  const QString rootClass = root["name"].toString();
  // Either class is a fair name for a list. Both must have NSArray in their chain of superclasses,
  // which is what the next check asks for.
  QVERIFY2(rootClass == "NSArray" || rootClass == "NSMutableArray", qPrintable(rootClass));
  QVERIFY(root["chain"].toArray().contains("NSArray"));
  const QJsonArray items = found["items"].toArray();
  // Compared before the loop, so that entries[i] stays in range.
  QCOMPARE(items.size(), entries.size());
  for (int i = 0; i < items.size(); ++i) {
    const QJsonObject item = items[i].toObject();
    QCOMPARE(item["name"].toString(), QStringLiteral("Vexor.ToDoItem"));
    // The item's class comes first and its superclass after it, the order in which the format
    // lists a chain.
    QCOMPARE(item["chain"].toArray(), (QJsonArray{"Vexor.ToDoItem", "NSObject"}));
    QCOMPARE(item["title"].toString(), entries[i].first);
    QCOMPARE(item["done"].toBool(), entries[i].second);
    // The script checks the type in Python, where True and 1 compare equal. Our writer must store
    // a real boolean, even though our reader also takes numbers.
    QVERIFY(item["doneIsBool"].toBool());
  }
}

// Two kinds of refusal are kept apart: code 11 in the app's own domain when the archive decodes
// but holds something other than a list of items, and 4864 in the Cocoa domain when decoding
// itself fails.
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
  // The element classes from here on are ones the unarchiver knows, so they decode; the refusal
  // comes from the check on the list's contents.
  QTest::newRow("element is an NSDictionary") << "element_is_dictionary.bin" << app << 11;
  QTest::newRow("element is an NSMutableDictionary") << "element_is_mutable_dictionary.bin" << app << 11;
  QTest::newRow("element is an NSSet") << "element_is_set.bin" << app << 11;
  QTest::newRow("element is an NSMutableString") << "element_is_string_object.bin" << app << 11;
  QTest::newRow("element is an NSMutableData") << "element_is_data.bin" << app << 11;
  QTest::newRow("element is an NSDate") << "element_is_date.bin" << app << 11;
  QTest::newRow("element is an NSNull") << "element_is_null.bin" << app << 11;
  QTest::newRow("root is an NSDictionary") << "root_is_dictionary.bin" << app << 11;
  QTest::newRow("XML, element is an NSDictionary") << "xml_element_is_dictionary.plist" << app << 11;
  QTest::newRow("XML, root is a text") << "xml_root_is_text.plist" << app << 11;
  // An item that declines to decode ends the read.
  QTest::newRow("item without Done") << "item_without_done.bin" << cocoa << 4864;
  // A number is accepted for "Done", a text is not.
  QTest::newRow("Done is a text") << "done_is_text.bin" << cocoa << 4864;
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
  // Each level refers many times to the next, so a small file stands for about 3 x 10^27 elements.
  // The nesting is only 24 deep, so a depth limit alone would not stop it; the amount of decoding
  // has to be bounded too.
  QTest::newRow("shared lists expanding to 14^24") << "shared_expansion.bin" << cocoa << 4864;
  QTest::newRow("NSDictionary with more keys than values") << "dictionary_keys_mismatch.bin" << cocoa << 4864;
  QTest::newRow("XML, unknown class") << "xml_unknown_class.plist" << cocoa << 4864;
  QTest::newRow("XML cut short") << "xml_truncated.plist" << cocoa << 4864;
  QTest::newRow("XML with entities") << "xml_entities.plist" << cocoa << 4864;
  QTest::newRow("XML arrays nested 5000 deep") << "xml_deep_nesting.plist" << cocoa << 4864;
  QTest::newRow("XML, a date for a title") << "xml_date_value.plist" << cocoa << 4864;
}

void TestToDoFile::refusedFiles() {
  QFETCH(QString, fixture);
  QFETCH(QString, domain);
  QFETCH(int, code);
  writeFile(readFixture(fixture));
  Error error;
  // The load has to come back with an error for each of these files, without crashing or running
  // on.
  QVERIFY(!ToDo::loadToDoItems(&error));
  QCOMPARE(error.domain(), domain);
  QCOMPARE(error.code(), code);
  QCOMPARE(error.description(),
           QStringLiteral("The operation couldn't be completed. (%1 error %2.)").arg(domain).arg(code));
}

void TestToDoFile::malformedPropertyLists_data() {
  QTest::addColumn<QByteArray>("bytes");
  // The format's one-byte object for true, the smallest valid object to refer to.
  const QByteArray yes(1, char(0x09));

  QList<QByteArray> chain;
  // Object i refers to object i + 1, and number 99999 to the boolean at 100000. Every reference is
  // valid, so only the depth is out of bounds; a reader that calls itself for each level could run
  // out of stack.
  for (quint32 i = 0; i < 100000; ++i) chain.append(arrayOf({i + 1}));
  chain.append(yes);
  QTest::newRow("arrays nested 100000 deep") << rawPlist(chain);

  // Object 0 has itself as its only element.
  QTest::newRow("array containing itself") << rawPlist({arrayOf({0})});
  // There are two objects, numbered 0 and 1, so 99 points nowhere.
  QTest::newRow("reference past the last object") << rawPlist({arrayOf({99}), yes});

  // A low half of 15 in the marker says that the count follows, and 0x13 starts an 8-byte integer.
  // The lengths are given because the bytes contain zeros.
  QByteArray hugeCount("\xAF\x13", 2);
  // 0x40 and seven zero bytes make 2^62. Times 4 bytes a reference that is 2^64, which wraps to 0
  // in 64 bits, so a size check that multiplies first would let it through.
  hugeCount += QByteArray("\x40\0\0\0\0\0\0\0", 8);
  QTest::newRow("element count of 2^62") << rawPlist({hugeCount + bigEndian32(1), yes});

  QByteArray beyond = rawPlist({arrayOf({1}), yes});
  // Before the 32-byte trailer stand two 4-byte offsets, so size - 40 is where the offset of
  // object 0 begins. It now points about 2 GB into a file of 54 bytes.
  beyond.replace(beyond.size() - 32 - 8, 4, bigEndian32(0x7FFFFFF0));
  QTest::newRow("object offset beyond the file") << beyond;

  // A dictionary of one entry: its key is object 1, the integer 1, and its value is object 2. Keys
  // have to be texts.
  QByteArray numberKey(1, char(0xD1));
  numberKey += bigEndian32(1) + bigEndian32(2);
  QTest::newRow("number as a dictionary key") << rawPlist({numberKey, QByteArray("\x10\x01", 2), yes});

  QByteArray tooMany = rawPlist({yes});
  // 24 bytes before the end is byte 8 of the trailer, the object count. It claims 2^40 objects
  // where there is one, so space must not be set aside on the strength of this number.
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
  // Closed before the loop, which writes to the same path again.
  file.close();
  // From the empty file up to one byte short of the whole, which is left out because it loads. The
  // length is the message, so a failure names the cut that was accepted.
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
  // ReadWrite keeps the bytes already there, and resize adds zeros up to one byte over the limit.
  QVERIFY(file.open(QIODevice::ReadWrite));
  QVERIFY(file.resize(KeyedArchive::maxArchiveSize + 1));
  file.close();
  Error error;
  QVERIFY(!ToDo::loadToDoItems(&error));
  QVERIFY(error.is(Error::cocoaDomain(), Error::CoderReadCorrupt));
}

void TestToDoFile::unreadableFileGivesReadError() {
  // It exists but cannot be read as a file, so the code must differ from the 260 of a missing one.
  QVERIFY(QDir().mkpath(filePath()));  // a folder where the file should be
  Error error;
  QVERIFY(!ToDo::loadToDoItems(&error));
  QCOMPARE(error.domain(), QStringLiteral("NSCocoaErrorDomain"));
  QCOMPARE(error.code(), int(Error::FileReadUnknown));

  // The save cannot replace a folder either. It returns normally and prints one line.
  ToDo::saveToDoItems(makeList({{"Buy milk", false}}));
  QCOMPARE(Console::captured(), QStringList{"Error writing to persistence: The operation couldn't be completed. "
                                            "(NSCocoaErrorDomain error 512.)"});
}

void TestToDoFile::missingFolderFailsLoadAndSave() {
  // A plain file where the data folder's parent should be: nobody can make it.
  QFile blocker(env_->dataDir() + "/blocker");
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The data folder is looked up under this variable. No folder can be made below a plain file,
  // not even by root, so the test holds for any user.
  qputenv("XDG_DATA_HOME", (blocker.fileName() + "/share").toUtf8());
  QVERIFY(!ToDo::toDoItemsFileURL());

  Error error;
  QVERIFY(!ToDo::loadToDoItems(&error));
  // A location that cannot be found is the app's own error, with code 12 when loading and 10 when
  // saving.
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
  // The raw bytes are kept, so the later check covers the file itself and not just the list it
  // decodes to.
  const QByteArray before = file.readAll();
  file.close();

  Entries longer;
  // 5000 titles of at least 34 characters make some 170,000 bytes, far beyond the 8192 allowed
  // below.
  for (int i = 0; i < 5000; ++i) longer.append({QStringLiteral("A rather long to-do item, number %1").arg(i), false});
  {
    // The disk fills up a few kilobytes into the new file.
    const FileSizeLimit limit(8 * 1024);
    // The limit ends with this block, before the checks read and compare files.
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

void TestToDoFile::loneSurrogatesAreWrittenAsReplacement() {
  // UTF-16 writes characters beyond U+FFFF as a high and a low surrogate. One without its partner
  // is no character and has no valid form in a file.
  const QChar high(0xD83C);
  const QChar low(0xDF4E);  // with high before it, a red apple
  const QChar fffd(QChar::ReplacementCharacter);
  // Lone halves at the start, in the middle and at the end, a stray one before a whole pair, a
  // pair in the wrong order, and a proper pair that must stay as it is.
  const QStringList titles{QString(high) + "at the start",
                           QString("in") + low + "the middle",
                           QString("at the end") + high,
                           QString(high) + high + low,
                           QString(low) + high,
                           QString("whole ") + high + low};
  // One replacement for each lone half. In high, high, low the first has no partner and the other
  // two form the apple; in low, high neither fits, which gives two replacements.
  const QStringList written{QString(fffd) + "at the start", QString("in") + fffd + "the middle",
                            QString("at the end") + fffd,   QString(fffd) + high + low,
                            QString(fffd) + fffd,           QString("whole ") + high + low};
  Entries entries;
  for (const QString& title : titles) entries.append({title, false});
  ToDo::saveToDoItems(makeList(entries));

  // What comes back differs from what was saved, so the titles are compared with written and not
  // with entries.
  const std::optional<ToDoItemList> loaded = ToDo::loadToDoItems(nullptr);
  QVERIFY(loaded);
  QStringList loadedTitles;
  for (const auto& item : *loaded) loadedTitles.append(item->title());
  QCOMPARE(loadedTitles, written);

  QString why;
  // A second reader shows that the replacement is in the file and is not made by our own loader.
  const std::optional<QStringList> theirs = plistlibTitles(&why);
  // Only a missing Python skips the check; a script that fails on our file fails the test.
  if (!theirs && why.startsWith("needs")) QSKIP(qPrintable(why));
  QVERIFY2(theirs, qPrintable(why));
  QCOMPARE(*theirs, written);
}

void TestToDoFile::nonRegularFilesFailAtOnce_data() {
  QTest::addColumn<QString>("kind");
  QTest::newRow("FIFO without a writer") << "FIFO";
  QTest::newRow("socket") << "socket";
  QTest::newRow("link to a device") << "device";
}

void TestToDoFile::nonRegularFilesFailAtOnce() {
  QFETCH(QString, kind);
  // filePath() has made the folder by now, so the special file can be created in it. It is removed
  // when the test function returns.
  const SpecialFile special(kind, filePath());
  QVERIFY(special.made());
  // Opening a FIFO for reading or writing would wait for the other end
  // (here: for ever), and a device like /dev/zero never ends.
  Error error;
  QVERIFY(!ToDo::loadToDoItems(&error));
  QVERIFY2(error.is(Error::cocoaDomain(), Error::FileReadUnknown), qPrintable(error.description()));
  ToDo::saveToDoItems(makeList({{"Buy milk", false}}));
  QCOMPARE(Console::captured(), QStringList{writeErrorLine(Error::FileWriteUnknown)});
  // The save must neither write into it nor put a regular file in its place.
  QVERIFY(special.untouched());
}

void TestToDoFile::permissions_data() {
  // The modes give the owner and everyone else the same rights on the file, so a row means the
  // same whether the child runs as the owner or as "nobody".
  QTest::addColumn<int>("folderMode");
  QTest::addColumn<int>("fileMode");  // -1: no file, -2: a FIFO
  QTest::addColumn<Entries>("before");
  QTest::addColumn<QStringList>("probeArgs");
  QTest::addColumn<int>("fileSizeLimit");
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<Entries>("after");

  // The old list is longer than the new one, so bytes left over from writing in place would spoil
  // the new file.
  const Entries old{{"Old item", true}, {"One more, with a longer title than the new one", false}};
  QStringList many{"save"};
  // 2000 titles of at least 34 characters come to 68,000 bytes or more, well past the 8 KB limit
  // of the row that uses them.
  for (int i = 0; i < 2000; ++i) many.append(QStringLiteral("A rather long to-do item, number %1").arg(i));

  QTest::newRow("a file that may not be read")
      << 0755 << 0000 << old << QStringList{"load"} << 0 << QStringList{"error NSCocoaErrorDomain 257"} << old;
  // The folder would allow a new file to be moved over the old one, but a file marked read-only
  // must still be refused.
  QTest::newRow("a file that may not be written")
      << 0777 << 0444 << old << QStringList{"save", "New"} << 0 << QStringList{writeErrorLine(513)} << old;
  QTest::newRow("no file in a folder that may not be written")
      << 0555 << -1 << Entries{} << QStringList{"save", "New"} << 0 << QStringList{writeErrorLine(513)} << Entries{};
  // No second file can be made in this folder, so the save has to write into the existing one.
  QTest::newRow("a file that may be written in a folder that may not")
      << 0555 << 0666 << old << QStringList{"save", "New"} << 0 << QStringList{} << Entries{{"New", false}};
  // Writing in place has already touched the old content when space runs out, so the save must
  // bring the old list back.
  QTest::newRow("... and the disk full before the new list fits")
      << 0555 << 0666 << old << many << 8 * 1024 << QStringList{writeErrorLine(512)} << old;
  // Code 512 and not 513: the path is refused for what it is, not for lack of permission.
  QTest::newRow("a FIFO in a folder that may not be written")
      << 0555 << -2 << Entries{} << QStringList{"save", "New"} << 0 << QStringList{writeErrorLine(512)} << Entries{};
}

void TestToDoFile::permissions() {
  QFETCH(int, folderMode);
  QFETCH(int, fileMode);
  QFETCH(Entries, before);
  QFETCH(QStringList, probeArgs);
  QFETCH(int, fileSizeLimit);
  QFETCH(QStringList, lines);
  QFETCH(Entries, after);

  const QString folder = QFileInfo(filePath()).path();
  // Declared before modes and therefore destroyed after it, so the folder can be written again by
  // the time the FIFO is removed from it.
  std::unique_ptr<SpecialFile> fifo;
  if (fileMode == -2) fifo = std::make_unique<SpecialFile>("FIFO", filePath());
  // Saved while the folder still has its normal mode, by this process and not by the child.
  if (fileMode >= 0) ToDo::saveToDoItems(makeList(before));
  Modes modes;
  // The child must reach the folder: the fixture's own folder is private.
  QVERIFY(modes.set(QFileInfo(env_->dataDir()).path(), 0711));
  QVERIFY(modes.set(folder, mode_t(folderMode)));
  // A FIFO gets its full 0666 here whatever the umask took away, so permissions on it cannot be
  // the cause of the refusal.
  if (fileMode != -1) QVERIFY(modes.set(filePath(), fileMode >= 0 ? mode_t(fileMode) : 0666));

  const ProbeResult result = probe(probeArgs, rlim_t(fileSizeLimit));
  // Skipped before the comparison, since a child that never ran has printed nothing.
  if (!result.skipReason.isEmpty()) QSKIP(qPrintable(result.skipReason));
  QCOMPARE(result.lines, lines);

  ::chmod(QFile::encodeName(folder).constData(), 0755);
  // The modes are opened up first: a file left at 0000 could not be read back here by an ordinary
  // user.
  if (fileMode >= 0) {
    ::chmod(QFile::encodeName(filePath()).constData(), 0644);
    const std::optional<ToDoItemList> loaded = ToDo::loadToDoItems(nullptr);
    QVERIFY(loaded);
    QCOMPARE(entriesOf(*loaded), after);
  } else if (fifo) {
    QVERIFY(fifo->untouched());
  } else {
    // The refused save must not leave an empty file behind.
    QVERIFY(!QFileInfo::exists(filePath()));
  }
  // Writing in place leaves nothing beside the file.
  QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::System),
           fileMode == -1 ? QStringList{} : QStringList{"alltodos.bin"});
}

int main(int argc, char** argv) {
  // Checked before anything else, so the child neither needs a display nor starts the tests again.
  // This is why main is written out here and not left to QTEST_MAIN.
  if (argc >= 2 && qstrcmp(argv[1], kProbe) == 0) return runProbe(argc, argv);
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  TestToDoFile test;
  // Tells Qt Test where this source file lies, which it uses when looking up test data.
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tst_todofile.moc"
