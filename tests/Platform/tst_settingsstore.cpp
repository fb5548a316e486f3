// The settings store: typed reads as the app relies on them, what the next
// process reads back, removal, and a write interrupted by a kill.
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QSettings>
#include <QtTest>

#include "Core/Clock.h"
#include "Core/SettingsStore.h"
#include "TestEnvironment.h"

namespace {
// Child mode: write the store once, then arm a timer that ends the process
// as abruptly as a kill (SIGALRM's default action) and keep rewriting it.
int runWriter(const QString& configDir, int killAfterMicroseconds) {
  // Has to come before the first use of the store, so that the child writes in the folder the
  // parent will read.
  qputenv("XDG_CONFIG_HOME", configDir.toUtf8());
  SettingsStore& store = SettingsStore::standard();
  // Forty values of 4000 characters make about 160,000 characters a round, which keeps each write
  // long enough for the alarm to land inside one.
  const QString big(4000, QLatin1Char('x'));
  // The loop has no exit of its own. Only the alarm ends the process.
  for (qint64 round = 1;; ++round) {
    // Armed once, after round 1 has been synchronized. A complete file therefore exists before the
    // process can be killed, and the parent may insist on a round of at least 1.
    if (round == 2) ::ualarm(useconds_t(killAfterMicroseconds), 0);
    // Every value ends in its round number, so a file that mixes two rounds can be told from a
    // whole one.
    for (int k = 0; k < 40; ++k) store.setString(QStringLiteral("Key%1").arg(k), big + QString::number(round));
    store.setInteger(QStringLiteral("Round"), round);
    store.synchronize();
  }
}
}  // namespace

class TestSettingsStore : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

  // What a new process would read: forget the open store, read the file.
  static SettingsStore& reopened() {
    // Resets the suites as well as the standard store. Tests go on with the reference returned
    // here, not with one taken before the reset.
    SettingsStore::resetAll();
    return SettingsStore::standard();
  }

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() { env.reset(); }

  void absentKeysGiveAbsentValues() {
    SettingsStore& s = SettingsStore::standard();
    QCOMPARE(s.string("Nothing"), std::nullopt);
    // The numeric reads have no way to say "absent": a missing key and a stored zero both give 0.
    // The string and date reads return nullopt instead.
    QCOMPARE(s.doubleValue("Nothing"), 0.0);
    QCOMPARE(s.integer("Nothing"), 0);
    QCOMPARE(s.date("Nothing"), std::nullopt);
    QVERIFY(!s.object("Nothing").isValid());
  }

  void typedReadsInTheNextProcess_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("asString");  // invalid = no string
    QTest::addColumn<double>("asDouble");
    QTest::addColumn<qint64>("asInteger");
    QTest::addColumn<bool>("asDate");
    // The 250 milliseconds are deliberate: the date is compared exactly after reopening, so a
    // format that kept only whole seconds would fail.
    const QDateTime moment(QDate(2024, 1, 30), QTime(8, 15, 30, 250));
    QTest::newRow("text") << QVariant("Female") << QVariant("Female") << 0.0 << qint64(0) << false;
    // Empty text is a value, not an absent key: the expected QVariant is valid and holds "",
    // unlike the invalid one in the date row.
    QTest::newRow("empty text") << QVariant("") << QVariant("") << 0.0 << qint64(0) << false;
    // The integer read drops the fraction, so 72.5 gives 72, while the string read keeps "72.5".
    QTest::newRow("decimal") << QVariant(72.5) << QVariant("72.5") << 72.5 << qint64(72) << false;
    QTest::newRow("integer") << QVariant(qint64(3)) << QVariant("3") << 3.0 << qint64(3) << false;
    QTest::newRow("negative") << QVariant(qint64(-2)) << QVariant("-2") << -2.0 << qint64(-2) << false;
    QTest::newRow("date") << QVariant(moment) << QVariant() << 0.0 << qint64(0) << true;
    // A comma is not taken as a decimal point. "12,5" reads as 0 and not as 12 or 12.5, though the
    // text itself is kept.
    QTest::newRow("numeric text") << QVariant("12,5") << QVariant("12,5") << 0.0 << qint64(0) << false;
  }

  void typedReadsInTheNextProcess() {
    QFETCH(QVariant, stored);
    QFETCH(QVariant, asString);
    QFETCH(double, asDouble);
    QFETCH(qint64, asInteger);
    QFETCH(bool, asDate);
    SettingsStore::standard().set("Key", stored);
    QVERIFY(SettingsStore::standard().synchronize());
    // The first pass reads from the store that was written, the second from the file after a
    // reset. Both must agree, so a type lost in the file format shows up only in the second.
    for (bool nextProcess : {false, true}) {
      SettingsStore* s = nextProcess ? &reopened() : &SettingsStore::standard();
      if (asString.isValid()) QCOMPARE(s->string("Key"), asString.toString());
      else QCOMPARE(s->string("Key"), std::nullopt);
      QCOMPARE(s->doubleValue("Key"), asDouble);
      QCOMPARE(s->integer("Key"), asInteger);
      QCOMPARE(s->date("Key").has_value(), asDate);
      if (asDate) QCOMPARE(*s->date("Key"), stored.toDateTime());
    }
  }

  void emptyValuesRemoveTheirKeys() {
    SettingsStore& s = SettingsStore::standard();
    s.setString("Gender", QStringLiteral("Male"));
    s.setDouble("BodyWeight", 80.0);
    s.setDate("ZeroDate", Clock::instance().now());
    // The values reach the file first, so the second synchronize() has to take them out again and
    // not merely skip writing them.
    s.synchronize();
    s.setString("Gender", std::nullopt);
    s.setDouble("BodyWeight", std::nullopt);
    s.setDate("ZeroDate", std::nullopt);
    // This key was never stored. An invalid QVariant must not create an empty entry for it.
    s.set("Other", QVariant());
    s.synchronize();
    SettingsStore& next = reopened();
    QVERIFY(next.keys().isEmpty());
  }

  // Each write replaces the file (a new inode); storing what a key already
  // holds, or removing a key that is not there, leaves it alone.
  void onlyChangesRewriteTheFile_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("rewrites");
    QTest::newRow("same text") << "same text" << false;
    QTest::newRow("same number") << "same number" << false;
    QTest::newRow("missing key removed") << "remove missing" << false;
    QTest::newRow("other text") << "other text" << true;
    // The type counts as part of the value: the integer 5 and the text "5" differ, so this change
    // is written.
    QTest::newRow("number stored as text") << "number as text" << true;
    QTest::newRow("key removed") << "remove" << true;
  }

  void onlyChangesRewriteTheFile() {
    QFETCH(QString, change);
    QFETCH(bool, rewrites);
    SettingsStore& s = SettingsStore::standard();
    s.setString("Plan", QStringLiteral("Yes"));
    s.setInteger("Count", 5);
    QVERIFY(s.synchronize());
    // Gives 0 when the file cannot be examined. The check on the first reading keeps a missing
    // file from passing as an unchanged one.
    auto inode = [&] {
      struct stat st {};
      return ::stat(QFile::encodeName(s.filePath()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    QVERIFY(before != 0);
    if (change == "same text") s.setString("Plan", QStringLiteral("Yes"));
    if (change == "same number") s.setInteger("Count", 5);
    if (change == "remove missing") s.remove("Absent");
    if (change == "other text") s.setString("Plan", QStringLiteral("No"));
    if (change == "number as text") s.setString("Count", QStringLiteral("5"));
    if (change == "remove") s.remove("Plan");
    QVERIFY(s.synchronize());
    QCOMPARE(inode() != before, rewrites);
    // Reopens the store only after the inode has been compared. "Plan" is still there in each row
    // but the one that removes it, whether or not the file was rewritten.
    QCOMPARE(reopened().string("Plan").has_value(), change != "remove");
  }

  void suitesAreSeparateDomains() {
    SettingsStore::standard().setString("Key", QStringLiteral("standard"));
    SettingsStore::suite("group.app.vexor.WeightProgress").setString("Key", QStringLiteral("suite"));
    SettingsStore::standard().synchronize();
    SettingsStore::suite("group.app.vexor.WeightProgress").synchronize();
    // reopened() forgets both stores, so the suite's value on the next line is also read anew.
    // Both use the same key, so a shared file would show one value twice.
    QCOMPARE(reopened().string("Key"), QStringLiteral("standard"));
    QCOMPARE(SettingsStore::suite("group.app.vexor.WeightProgress").string("Key"), QStringLiteral("suite"));
    QVERIFY(SettingsStore::standard().filePath() != SettingsStore::suite("group.app.vexor.WeightProgress").filePath());
  }

  void removingTheDomainLeavesNothing() {
    SettingsStore& s = SettingsStore::standard();
    s.setString("A", QStringLiteral("1"));
    s.setInteger("B", 2);
    s.synchronize();
    s.removeDomain();
    QCOMPARE(s.keys().size(), 0);
    // The file must be gone at once, without another synchronize().
    QVERIFY(!QFile::exists(s.filePath()));
    QCOMPARE(reopened().keys().size(), 0);
  }

  void killedWriterLeavesOldOrNewFile() {
    // A writer killed at varying moments never leaves a torn file behind.
    const QString path = SettingsStore::standard().filePath();
    // The delay grows by 1700 microseconds an attempt, from 300 to 19,000, so that the kills fall
    // at different points of the writing.
    for (int attempt = 0; attempt < 12; ++attempt) {
      QProcess child;
      // The test program starts itself in writer mode. main() recognises the flag and the two
      // arguments after it.
      child.start(QCoreApplication::applicationFilePath(),
                  {"--writer", env->configDir(), QString::number(300 + attempt * 1700)});
      QVERIFY(child.waitForFinished(60000));
      // Death by a signal is reported as a crash. A normal exit would mean that the writer was
      // never interrupted and the attempt proved nothing.
      QCOMPARE(child.exitStatus(), QProcess::CrashExit);
      // Read with plain QSettings, so that nothing the store does on opening can hide a damaged
      // file.
      QSettings file(path, QSettings::IniFormat);
      QCOMPARE(file.status(), QSettings::NoError);
      // Which round survived depends on timing, so it is taken from the file. All 40 keys must
      // then carry that same number.
      const qint64 round = file.value("Round").toLongLong();
      QVERIFY(round >= 1);
      for (int k = 0; k < 40; ++k)
        QCOMPARE(file.value(QStringLiteral("Key%1").arg(k)).toString(),
                 QString(4000, QLatin1Char('x')) + QString::number(round));
    }
  }
};

// Takes the place of QTEST_MAIN because the program has two roles. The writer branch comes before
// the test object and needs no more than a QCoreApplication, while the tests run under a
// QApplication.
int main(int argc, char* argv[]) {
  if (argc == 4 && qstrcmp(argv[1], "--writer") == 0) {
    QCoreApplication app(argc, argv);
    return runWriter(QString::fromLocal8Bit(argv[2]), atoi(argv[3]));
  }
  QApplication app(argc, argv);
  TestSettingsStore test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsstore.moc"
