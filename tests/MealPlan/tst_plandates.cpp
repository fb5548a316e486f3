// Plan-date texts and the sixty plan days: the Day N rule across month and
// year ends, leap days and daylight-saving changes, the text's parser, and
// what an accept writes to the shared state and the store.
#include <QtTest>
#include <ctime>

#include "AppHandler.h"
#include "Core/Clock.h"
#include "Nutrition.h"
#include "NutritionEng.h"
#include "PlanDate.h"
#include "Core/SettingsStore.h"
#include "TestEnvironment.h"

namespace {
// Switches the process's time zone for one test and back.
class ZoneScope {
 public:
  explicit ZoneScope(const QByteArray& zone) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~ZoneScope() {
    if (had_)
      qputenv("TZ", old_);
    else
      qunsetenv("TZ");
    tzset();
  }

 private:
  bool had_;
  QByteArray old_;
};

QDateTime local(int y, int m, int d, int h = 12, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }
}  // namespace

class TestPlanDates : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() { env.reset(); }

  void dayRuleAcrossMonthAndYearEnds_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("text");
    for (const QTime& t : {QTime(0, 0), QTime(12, 0), QTime(23, 59, 59)}) {
      const QDateTime start(QDate(2024, 1, 30), t);
      const QByteArray at = t.toString("HH:mm:ss").toLatin1();
      QTest::newRow("30 Jan 2024 " + at + ", Day 1") << start << 1 << "2024-02-01";
      QTest::newRow("30 Jan 2024 " + at + ", Day 29") << start << 29 << "2024-02-29";
      QTest::newRow("30 Jan 2024 " + at + ", Day 30") << start << 30 << "2024-03-01";
      QTest::newRow("30 Jan 2024 " + at + ", Day 60") << start << 60 << "2024-03-31";
    }
    QTest::newRow("30 Jan 2023, no leap day") << local(2023, 1, 30) << 29 << "2023-03-01";
    QTest::newRow("31 Dec, Day 1") << local(2023, 12, 31, 23, 30) << 1 << "2024-01-02";
    QTest::newRow("31 Dec, Day 60") << local(2023, 12, 31, 23, 30) << 60 << "2024-03-01";
    QTest::newRow("30 Dec, Day 1") << local(2024, 12, 30) << 1 << "2025-01-01";
  }
  void dayRuleAcrossMonthAndYearEnds() {
    QFETCH(QDateTime, start);
    QFETCH(int, day);
    QFETCH(QString, text);
    QCOMPARE(planDayText(start, day), text);
  }

  // Adding calendar days keeps the wall-clock time, so a late-evening start
  // never slips into the next day when the clocks change; a day whose time
  // falls into the skipped hour still names its own date.
  void daylightSavingShiftsNoText_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("start");
    QTest::newRow("Berlin, spring, 23:30") << QByteArray("Europe/Berlin") << local(2024, 3, 20, 23, 30);
    QTest::newRow("Berlin, spring, 00:30") << QByteArray("Europe/Berlin") << local(2024, 3, 20, 0, 30);
    QTest::newRow("Berlin, into the gap") << QByteArray("Europe/Berlin") << local(2024, 3, 14, 2, 30);
    QTest::newRow("Berlin, autumn, 23:30") << QByteArray("Europe/Berlin") << local(2024, 10, 10, 23, 30);
    QTest::newRow("Berlin, autumn, 00:30") << QByteArray("Europe/Berlin") << local(2024, 10, 10, 0, 30);
    QTest::newRow("New York, spring, 23:30") << QByteArray("America/New_York") << local(2024, 2, 20, 23, 30);
    QTest::newRow("Havana, midnight skipped") << QByteArray("America/Havana") << local(2024, 2, 20, 0, 30);
  }
  void daylightSavingShiftsNoText() {
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, start);
    const ZoneScope scope(zone);
    // The start is read in the zone under test: the same wall-clock moment.
    const QDateTime moment(start.date(), start.time());
    const QDate first = moment.date();
    for (int n = 1; n <= AppHandler::kPlanDays; ++n)
      QCOMPARE(planDayText(moment, n), first.addDays(n + 1).toString("yyyy-MM-dd"));
  }

  void textNamesTheLocalDayOfAnUtcMoment() {
    const ZoneScope scope("America/New_York");
    // 02:00 UTC on 1 March is still 29 February in New York.
    const QDateTime utc(QDate(2024, 3, 1), QTime(2, 0), Qt::UTC);
    QCOMPARE(planDateText(utc), QStringLiteral("2024-02-29"));
    QCOMPARE(planDayText(utc, 1), QStringLiteral("2024-03-02"));
  }

  void textIsTheSameInEveryDesktopLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("Arabic") << QLocale(QLocale::Arabic, QLocale::Egypt);
    QTest::newRow("Thai") << QLocale(QLocale::Thai, QLocale::Thailand);
  }
  void textIsTheSameInEveryDesktopLocale() {
    QFETCH(QLocale, locale);
    const QLocale before;
    QLocale::setDefault(locale);
    const QString text = planDateText(local(2024, 3, 5));
    QLocale::setDefault(before);
    QCOMPARE(text, QStringLiteral("2024-03-05"));
  }

  void textReadsBackAsTheStartOfItsDay_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ordinary") << "2024-03-05" << true;
    QTest::newRow("leap day") << "2024-02-29" << true;
    QTest::newRow("no leap day") << "2023-02-29" << false;
    QTest::newRow("month 13") << "2024-13-01" << false;
    QTest::newRow("one-digit month") << "2024-3-05" << false;
    QTest::newRow("one-digit day") << "2024-03-5" << false;
    QTest::newRow("two-digit year") << "24-03-05" << false;
    QTest::newRow("trailing space") << "2024-03-05 " << false;
    QTest::newRow("leading space") << " 2024-03-05" << false;
    QTest::newRow("other separator") << "2024/03/05" << false;
    QTest::newRow("with a time") << "2024-03-05T10:00" << false;
    QTest::newRow("empty") << "" << false;
  }
  void textReadsBackAsTheStartOfItsDay() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto moment = planDateFromText(text);
    QCOMPARE(moment.has_value(), valid);
    if (!valid) return;
    QCOMPARE(moment->timeSpec(), Qt::LocalTime);
    QCOMPARE(moment->time(), QTime(0, 0));
    QCOMPARE(planDateText(*moment), text);
  }

  void dayStartsAfterASkippedMidnight() {
    // Cuba moves its clocks from 00:00 to 01:00: that day begins at 01:00.
    const ZoneScope scope("America/Havana");
    const auto moment = planDateFromText("2024-03-10");
    QVERIFY(moment && moment->isValid());
    QCOMPARE(moment->date(), QDate(2024, 3, 10));
    QCOMPARE(moment->time(), QTime(1, 0));
  }

  // Every accept writes all sixty days; memory, the open store and the file
  // a new process reads all hold the same texts.
  void acceptWritesSixtyDaysEverywhere_data() {
    QTest::addColumn<bool>("pounds");
    QTest::newRow("Nutrition") << false;
    QTest::newRow("NutritionEng") << true;
  }
  void acceptWritesSixtyDaysEverywhere() {
    QFETCH(bool, pounds);
    env.reset();
    env = std::make_unique<TestEnvironment>(local(2024, 1, 30, 9, 15));
    // Stale days from an earlier plan are all replaced.
    for (int n = 1; n <= AppHandler::kPlanDays; ++n) AppHandler::shared().day(n) = QStringLiteral("1999-01-01");
    std::unique_ptr<PlanCreationScreen> screen;
    if (pounds)
      screen = std::make_unique<NutritionEng>();
    else
      screen = std::make_unique<Nutrition>();
    screen->loadViewIfNeeded();
    screen->acceptButton(nullptr);

    QStringList expected;
    for (int n = 1; n <= AppHandler::kPlanDays; ++n)
      expected << QDate(2024, 1, 30).addDays(n + 1).toString("yyyy-MM-dd");
    for (int n = 1; n <= AppHandler::kPlanDays; ++n) {
      QCOMPARE(AppHandler::shared().day(n), expected[n - 1]);
      QCOMPARE(SettingsStore::standard().string(AppHandler::dayKey(n)), expected[n - 1]);
    }
    screen.reset();
    SettingsStore::resetAll();
    AppHandler::discardShared();
    for (int n = 1; n <= AppHandler::kPlanDays; ++n) QCOMPARE(AppHandler::shared().day(n), expected[n - 1]);
    QCOMPARE(AppHandler::shared().day(29), QStringLiteral("2024-02-29"));
    QCOMPARE(AppHandler::shared().day(60), QStringLiteral("2024-03-31"));
  }

  // The days count from the screen object's creation, not from the accept.
  void daysCountFromTheScreensCreation() {
    env.reset();
    env = std::make_unique<TestEnvironment>(local(2024, 1, 30, 23, 59));
    Nutrition early;
    early.loadViewIfNeeded();
    Clock::instance().setNow(local(2024, 1, 31, 0, 1));  // past midnight
    early.acceptButton(nullptr);
    QCOMPARE(AppHandler::shared().ZeroDate, local(2024, 1, 30, 23, 59));
    QCOMPARE(AppHandler::shared().day(1), QStringLiteral("2024-02-01"));

    Clock::instance().setNow(local(2024, 2, 1, 0, 1));  // a day later, a second accept
    early.acceptButton(nullptr);
    QCOMPARE(AppHandler::shared().ZeroDate, local(2024, 1, 30, 23, 59));
    QCOMPARE(AppHandler::shared().day(1), QStringLiteral("2024-02-01"));
    QCOMPARE(AppHandler::shared().day(60), QStringLiteral("2024-03-31"));

    Nutrition later;
    later.loadViewIfNeeded();
    later.acceptButton(nullptr);
    QCOMPARE(AppHandler::shared().ZeroDate, local(2024, 2, 1, 0, 1));
    QCOMPARE(AppHandler::shared().day(1), QStringLiteral("2024-02-03"));
  }
};

QTEST_MAIN(TestPlanDates)
#include "tst_plandates.moc"
