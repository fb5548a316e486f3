// The shared state: what a first launch loads, what each save leaves for the
// next launch (every key by name, with the type it is stored as), and the
// in-memory reset after a plan is deleted.
#include <QtTest>

#include "AppHandler.h"
#include "Core/Clock.h"
#include "Core/SettingsStore.h"
#include "TestEnvironment.h"

// Follows each property from memory through its save method into the settings store and back into
// a newly loaded AppHandler. The fill helpers set every property, saveEverything writes them, and
// relaunched stands in for a restart by dropping both shared objects. The key table is checked
// against one recorded run, the other tests against live state. References to the handler or store
// taken before relaunched must not be used after it.
class TestAppHandler : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

  // The state a new process would load from what is stored now.
  static AppHandler& relaunched() {
    // Both objects have to go. A kept store could answer from values it never wrote, and a kept
    // handler would not load at all.
    SettingsStore::resetAll();
    AppHandler::discardShared();
    return AppHandler::shared();
  }

  static void fillEverything(AppHandler& h) {
    h.MealPlanCreated = "Yes";
    h.Weight = 82.5;
    h.CurrentWeight = 80.1;
    h.Gender = "Male";
    h.Measure = "kg";
    h.StartWeekFrom = 1;
    // The milliseconds are there so that a store that cuts dates to whole seconds is caught.
    h.ZeroDate = QDateTime(QDate(2024, 1, 30), QTime(9, 41, 5, 120));
    // Days are kept as plain text: n is padded to two digits, so 7 becomes "2024-02-07", and day
    // 60 becomes "2024-02-60", which no date parser would accept.
    for (int n = 1; n <= 60; ++n) h.day(n) = QStringLiteral("2024-02-%1").arg(n, 2, 10, QLatin1Char('0'));
    h.CountMeals = 4;
    h.CountWeighting = 3;
    h.CountDeletedToDo = 5;
    // Odd awards become 1 and even ones 0, so award 23 reads 1 and award 24 reads 0 after the
    // relaunch.
    for (int n = 1; n <= 24; ++n) h.award(n) = n % 2;
    for (int n = 1; n <= 24; ++n) h.stopAnimationAward(n) = QStringLiteral("AnimationStop");
  }

  // As fillEverything, but no two properties of a kind share a value, so a
  // save that writes another property's key shows.
  static void fillDistinctly(AppHandler& h) {
    // Runs first to set everything else; the loops below then replace the awards and animation
    // marks, which repeat there and would hide a mix-up of keys.
    fillEverything(h);
    // Gives 101 to 124, values that no counter in the fill uses.
    for (int n = 1; n <= 24; ++n) h.award(n) = 100 + n;
    for (int n = 1; n <= 24; ++n) h.stopAnimationAward(n) = QStringLiteral("AnimationStop%1").arg(n);
  }

  // The store after fillDistinctly and saveEverything: every stored value as
  // this process holds it, and each key's typed reads after a relaunch. Each
  // of the 118 saves synchronizes, so the table's rows share one run.
  struct SavedStore {
    // One result for each typed read of a key. Only the one that fits the key's type is compared
    // later.
    struct Reread {
      std::optional<QString> text;
      double decimal = 0;
      qint64 integer = 0;
      std::optional<QDateTime> date;
    };
    qsizetype keyCount = 0;
    QHash<QString, QVariant> live;
    QHash<QString, Reread> reread;
  };

  static const SavedStore& savedStore() {
    // The static is built once, in the environment of whichever row asks first. Later rows have
    // new environments, so everything they need is copied into the result.
    static const SavedStore saved = [] {
      SavedStore result;
      fillDistinctly(AppHandler::shared());
      saveEverything(AppHandler::shared());
      const QStringList keys = SettingsStore::standard().keys();
      result.keyCount = keys.size();
      // Has to be read before the relaunch, while the store still holds the values as they were
      // set.
      for (const QString& key : keys) result.live[key] = SettingsStore::standard().object(key);
      relaunched();
      // Fetched after relaunched, because that call resets the store.
      SettingsStore& store = SettingsStore::standard();
      for (const QString& key : keys)
        result.reread[key] = {store.string(key), store.doubleValue(key), store.integer(key), store.date(key)};
      return result;
    }();
    return saved;
  }

  // Makes 118 saves: 7 for the plan and the person, 60 days, 3 counters, 24 awards and 24
  // animation marks. The key counts in the tests rest on this sum, so a new property changes both.
  static void saveEverything(AppHandler& h) {
    h.saveMealPlanCreated();
    h.saveWeight();
    h.saveCurrentWeight();
    h.saveGender();
    h.saveMeasure();
    h.saveStartWeekFrom();
    h.saveZeroDate();
    for (int n = 1; n <= 48; ++n) h.saveDay(n);
    // Days 49 to 60 are saved through methods of their own, so each one is called by name.
    h.saveDay49(); h.saveDay50(); h.saveDay51(); h.saveDay52(); h.saveDay53(); h.saveDay54();
    h.saveDay55(); h.saveDay56(); h.saveDay57(); h.saveDay58(); h.saveDay59(); h.saveDay60();
    h.saveCountMeals();
    h.saveCountWeighting();
    h.saveCountDeletedToDo();
    for (int n = 1; n <= 24; ++n) h.saveAward(n);
    for (int n = 1; n <= 24; ++n) h.saveStopAnimationAward(n);
  }

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() { env.reset(); }

  void firstLaunchLoadsEmptyState() {
    AppHandler& h = AppHandler::shared();
    // Repeated calls must return the same object, since every screen shares its state through it.
    QCOMPARE(&h, &AppHandler::shared());
    QVERIFY(!h.MealPlanCreated && !h.Gender && !h.Measure && !h.ZeroDate);
    QCOMPARE(h.Weight, 0.0);
    QCOMPARE(h.CurrentWeight, 0.0);
    QCOMPARE(h.StartWeekFrom, 0);
    QCOMPARE(h.CountMeals + h.CountWeighting + h.CountDeletedToDo, 0);
    for (int n = 1; n <= 60; ++n) QVERIFY(!h.day(n));
    for (int n = 1; n <= 24; ++n) QVERIFY(h.award(n) == 0 && !h.stopAnimationAward(n));
    QVERIFY(SettingsStore::standard().keys().isEmpty());  // loading writes nothing
  }

  void everySaveReachesTheNextLaunchUnderItsKey() {
    fillEverything(AppHandler::shared());
    saveEverything(AppHandler::shared());
    SettingsStore& store = SettingsStore::standard();
    // One key per save. A smaller number would mean that two saves share a key.
    QCOMPARE(store.keys().size(), 118);
    QCOMPARE(store.doubleValue("BodyWeight"), 82.5);
    QCOMPARE(store.doubleValue("CurrentBodyWeight"), 80.1);
    // The property is called Weight but its key is BodyWeight; no second copy may appear under the
    // property's name.
    QVERIFY(!store.contains("Weight"));

    AppHandler& next = relaunched();
    QCOMPARE(next.MealPlanCreated, QStringLiteral("Yes"));
    QCOMPARE(next.Weight, 82.5);
    QCOMPARE(next.CurrentWeight, 80.1);
    QCOMPARE(next.Gender, QStringLiteral("Male"));
    QCOMPARE(next.StartWeekFrom, 1);
    QCOMPARE(next.ZeroDate, QDateTime(QDate(2024, 1, 30), QTime(9, 41, 5, 120)));
    QCOMPARE(next.day(1), QStringLiteral("2024-02-01"));
    QCOMPARE(next.day(60), QStringLiteral("2024-02-60"));
    QCOMPARE(next.CountDeletedToDo, 5);
    QCOMPARE(next.award(23), 1);
    QCOMPARE(next.award(24), 0);
    QCOMPARE(next.stopAnimationAward(24), QStringLiteral("AnimationStop"));
  }

  void everyPropertyIsStoredUnderItsKey_data() {
    QTest::addColumn<QString>("key");
    // Checked as well as the value, because a number stored as text could still read back
    // correctly through a typed read.
    QTest::addColumn<int>("type");  // the stored value's type
    QTest::addColumn<QVariant>("written");
    const auto row = [](const QString& key, QMetaType::Type type, const QVariant& value) {
      // The key also names the row, so a failure says which property is affected.
      QTest::newRow(qPrintable(key)) << key << int(type) << value;
    };
    row("MealPlanCreated", QMetaType::QString, QStringLiteral("Yes"));
    row("BodyWeight", QMetaType::Double, 82.5);
    row("CurrentBodyWeight", QMetaType::Double, 80.1);
    row("Gender", QMetaType::QString, QStringLiteral("Male"));
    row("Measure", QMetaType::QString, QStringLiteral("kg"));
    // Integers are held as 64-bit values, so the expected variant is built from a qint64 to match.
    row("StartWeekFrom", QMetaType::LongLong, qint64(1));
    row("ZeroDate", QMetaType::QDateTime, QDateTime(QDate(2024, 1, 30), QTime(9, 41, 5, 120)));
    for (int n = 1; n <= 60; ++n)
      row(QStringLiteral("Day%1").arg(n), QMetaType::QString,
          QStringLiteral("2024-02-%1").arg(n, 2, 10, QLatin1Char('0')));
    row("CountMeals", QMetaType::LongLong, qint64(4));
    row("CountWeighting", QMetaType::LongLong, qint64(3));
    row("CountDeletedToDo", QMetaType::LongLong, qint64(5));
    // These values must stay in step with fillDistinctly, which sets award n to 100 + n.
    for (int n = 1; n <= 24; ++n) row(QStringLiteral("Award%1").arg(n), QMetaType::LongLong, qint64(100 + n));
    for (int n = 1; n <= 24; ++n)
      row(QStringLiteral("StopAnimationAward%1").arg(n), QMetaType::QString, QStringLiteral("AnimationStop%1").arg(n));
  }

  void everyPropertyIsStoredUnderItsKey() {
    QFETCH(QString, key);
    QFETCH(int, type);
    QFETCH(QVariant, written);
    const SavedStore& saved = savedStore();
    QCOMPARE(saved.keyCount, 118);

    const QVariant stored = saved.live.value(key);
    // Looking up a missing key gives an invalid variant. Checking that first reports the missing
    // key by name instead of a type mismatch.
    QVERIFY2(stored.isValid(), qPrintable(key + " is not stored"));
    QCOMPARE(stored.typeId(), type);
    QCOMPARE(stored, written);

    // The file gives the next launch the same value through the typed read.
    const SavedStore::Reread& next = saved.reread.value(key);
    // Picks the read that belongs to the stored type. The final branch makes a row with a new type
    // fail rather than pass unchecked.
    if (type == QMetaType::QString)
      QCOMPARE(next.text, written.toString());
    else if (type == QMetaType::Double)
      QCOMPARE(next.decimal, written.toDouble());
    else if (type == QMetaType::LongLong)
      QCOMPARE(next.integer, written.toLongLong());
    else if (type == QMetaType::QDateTime)
      QCOMPARE(next.date, written.toDateTime());
    else
      QFAIL("a stored type the table does not know");
  }

  void savingAnEmptyValueRemovesItsKey() {
    AppHandler& h = AppHandler::shared();
    fillEverything(h);
    saveEverything(h);
    // The values are saved first and emptied afterwards, so the second save has to remove existing
    // keys and not merely skip writing.
    h.Gender.reset();
    h.Weight.reset();
    h.ZeroDate.reset();
    h.saveGender();
    h.saveWeight();
    h.saveZeroDate();
    QVERIFY(!SettingsStore::standard().contains("Gender"));
    QVERIFY(!SettingsStore::standard().contains("BodyWeight"));
    AppHandler& next = relaunched();
    QVERIFY(!next.Gender);
    // An emptied weight loads as 0.0 and not as empty, whereas the gender and the date stay
    // without a value.
    QCOMPARE(next.Weight, 0.0);
    QVERIFY(!next.ZeroDate);
  }

  void anyStoredMealPlanTextCountsAsAValue() {
    SettingsStore::standard().setString("MealPlanCreated", QString(""));
    SettingsStore::standard().synchronize();
    // An empty text is still a value. Loading it as no value would make a stored plan look like a
    // new user.
    QCOMPARE(relaunched().MealPlanCreated, QString(""));
  }

  void loaderTakesStoredValuesAsTheyAre() {
    SettingsStore& store = SettingsStore::standard();
    // Awards are normally 0 or 1, yet the loader passes on a 7 without limiting it.
    store.setInteger("Award3", 7);
    store.setString("ZeroDate", QStringLiteral("2024-01-01"));  // not a date
    store.setString("Gender", QStringLiteral("Other"));
    store.synchronize();
    AppHandler& h = relaunched();
    QCOMPARE(h.award(3), 7);
    // Text that is not a date loads as no date, while the unfamiliar gender below is kept as
    // written.
    QVERIFY(!h.ZeroDate);
    QCOMPARE(h.Gender, QStringLiteral("Other"));
  }

  void resetClearsMemoryOnlyAndKeepsPlanDays() {
    AppHandler& h = AppHandler::shared();
    fillEverything(h);
    saveEverything(h);
    // Moves the clock away from the moment of the saves, so the date set by the reset can be
    // recognised as its own.
    Clock::instance().advance(5000);
    const QDateTime resetMoment = Clock::instance().now();
    AppHandler::resetState();
    // After a reset the weights are empty, unlike a first launch, where they load as 0.0. Code
    // that reads them has to cope with both.
    QVERIFY(!h.MealPlanCreated && !h.Gender && !h.Measure && !h.Weight && !h.CurrentWeight);
    QCOMPARE(h.ZeroDate, resetMoment);
    QCOMPARE(h.StartWeekFrom, 0);
    QCOMPARE(h.CountMeals + h.CountWeighting + h.CountDeletedToDo, 0);
    for (int n = 1; n <= 24; ++n) QVERIFY(h.award(n) == 0 && !h.stopAnimationAward(n));
    // The plan days survive the reset, so a caller that wants them gone has to clear them itself.
    QCOMPARE(h.day(1), QStringLiteral("2024-02-01"));
    QCOMPARE(h.day(60), QStringLiteral("2024-02-60"));
    QCOMPARE(SettingsStore::standard().keys().size(), 118);  // the store is the caller's
  }
};

QTEST_MAIN(TestAppHandler)
#include "tst_apphandler.moc"
