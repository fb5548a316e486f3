// The portion calculator: the grams a plan day shows for a gender, a unit, a
// start weight and the day's stage, the truncations toward zero, and the
// records and labels it leaves alone without a known gender or unit.
#include <QLabel>
#include <QtTest>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "AppHandler.h"
#include "MealsCalendar.h"
#include "PortionCalculator.h"
#include "TestEnvironment.h"

namespace {

using Rule = PortionCalculator::Rule;
using Sex = PortionCalculator::Sex;

// The same calculations evaluated by the compiler, whose constant
// evaluation rounds every step on its own and never fuses two: the run-time
// results must match them bit for bit.
struct Reference {
  double weight;
  double stage;
  // Rule and sex are kept as the plain numbers 0 and 1 of the loops and cast back to their enums
  // for each call of compute().
  int rule;
  int sex;
  bool pounds;
  // The result computed at compile time, which runTimeArithmeticMatchesTheStrictSteps() compares
  // with a fresh call.
  PortionCalculator::Portions portions;
};

constexpr int kWeights = 60;
// The lambda is called on the spot to initialise a constexpr table, so compute() has to stay
// usable in constant expressions or this no longer compiles. The size is 60 weights by 10 stages
// by 2 rules by 2 sexes by 2 units, 4800 entries.
constexpr auto kReference = [] {
  std::array<Reference, kWeights * 10 * 2 * 2 * 2> table{};
  size_t i = 0;
  for (int w = 0; w < kWeights; ++w)
    for (int stage = 0; stage < 10; ++stage)
      for (int rule = 0; rule < 2; ++rule)
        for (int sex = 0; sex < 2; ++sex)
          for (int pounds = 0; pounds < 2; ++pounds) {
            // Weights of up to five characters with one decimal, 40.3 to 236.9.
            const double weight = 40.3 + w * 3.3;
            // Converts pounds to kilograms. The run-time test has to pass exactly the same two
            // factors, or the bits will differ.
            const double factor = pounds ? 0.453592 : 1.0;
            table[i++] = {weight, double(stage), rule, sex, pounds != 0,
                          PortionCalculator::compute(Rule(rule), Sex(sex), weight, double(stage), factor)};
          }
  return table;
}();

// Stricter than ==: 0.0 and -0.0 count as different, while two NaNs with the same bits count as
// equal.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

class TestPortions : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;

  // A loaded calendar screen for a plan of gender, unit and weight; not
  // shown, so only the calculators run.
  std::unique_ptr<MealsCalendar> screenFor(const QString& gender, const QString& unit, double weight) {
    // The plan is set before the screen is constructed because the screen reads the weight when it
    // is made; a later change would not reach it.
    AppHandler& app = AppHandler::shared();
    app.Gender = gender;
    app.Measure = unit;
    app.Weight = weight;
    auto screen = std::make_unique<MealsCalendar>();
    screen->loadViewIfNeeded();
    return screen;
  }

  // The order of the names is the order of the expected lists in gramsShown_data().
  static QStringList grams(const MealsCalendar& screen) {
    QStringList texts;
    for (const char* name : {"carbsLabel", "chickenLabel", "fishLabel", "veggiesLabel"})
      texts << screen.findChild<QLabel*>(name)->text();
    return texts;
  }

 private slots:
  void init() { env = std::make_unique<TestEnvironment>(); }
  void cleanup() { env.reset(); }

  void gramsShown_data() {
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("weight");
    QTest::addColumn<int>("planDay");
    QTest::addColumn<QStringList>("expected");  // carbs, chicken, fish, veggies
    auto row = [](const char* name, const char* gender, const char* unit, double weight, int planDay,
                  QStringList expected) {
      QTest::newRow(name) << QString(gender) << QString(unit) << weight << planDay << expected;
    };
    // The day is turned into a stage and a rule by gramsShown(). Day 1 gives stage 0 and rule A;
    // day 55 gives 54 / 6 = 9 and again A; day 57 is the third day of its cycle and so uses B.
    row("female kg 70, day 1 (A)", "Female", "kg", 70, 1, {"50", "480", "120", "710"});
    row("female kg 70, day 3 (B)", "Female", "kg", 70, 3, {"100", "480", "120", "710"});
    row("female kg 70, day 55 (A)", "Female", "kg", 70, 55, {"40", "420", "100", "620"});
    row("female kg 70, day 57 (B)", "Female", "kg", 70, 57, {"80", "420", "100", "620"});
    row("male kg 90, day 1 (A)", "Male", "kg", 90, 1, {"100", "840", "210", "1230"});
    row("male kg 90, day 3 (B)", "Male", "kg", 90, 3, {"250", "840", "210", "1230"});
    row("male kg 90, day 45 (B)", "Male", "kg", 90, 45, {"230", "770", "190", "1140"});
    row("female lb 154, day 1 (A)", "Female", "lb", 154, 1, {"50", "480", "120", "710"});
    // 154 lb is 69.85 kg, just short of 70, so the carbs come to about 99.8 and are cut to 90,
    // where the 70 kg row shows 100.
    row("female lb 154, day 3 (B)", "Female", "lb", 154, 3, {"90", "480", "120", "710"});
    // Day 19 is stage 3: (200 - 3) * 0.453592 = 89.36, times 2.7 / 23 * 100 / 5 gives 209.8 for
    // the fish, shown as 200, and four times that, 839.2, for the chicken, shown as 830. The
    // chicken is computed from the uncut value, not from the 200 shown.
    row("male lb 200, day 19 (A)", "Male", "lb", 200, 19, {"100", "830", "200", "1230"});
    row("male lb 200, day 21 (B)", "Male", "lb", 200, 21, {"250", "830", "200", "1230"});
    // (161 / 70) * 100 is 229.99999999999997: 220, not 230.
    row("female kg 161, day 3 (B), a hair below 230", "Female", "kg", 161, 3, {"220", "1120", "280", "1640"});
    // Below the stage: negative, truncated toward zero.
    row("female kg 5, day 55 (A), negative", "Female", "kg", 5, 55, {"0", "-20", "0", "-40"});
  }

  void gramsShown() {
    QFETCH(QString, gender);
    QFETCH(QString, unit);
    QFETCH(double, weight);
    QFETCH(int, planDay);
    QFETCH(QStringList, expected);
    auto screen = screenFor(gender, unit, weight);
    // The integer division is intended: the stage goes up by one after every six days, so days 1
    // to 6 give 0 and days 55 to 60 give 9.
    const double stage = (planDay - 1) / 6;
    const int dayOfCycle = (planDay - 1) % 6 + 1;
    // Days 3 and 6 of each six-day cycle use rule B, the other four rule A.
    if (dayOfCycle == 3 || dayOfCycle == 6) screen->fillPortionLabelsAlt(stage);
    else screen->fillPortionLabels(stage);
    QCOMPARE(grams(*screen), expected);
  }

  void theStageComesOffInTheUsersUnit() {
    auto screen = screenFor("Male", "lb", 200);
    screen->fillPortionLabels(3.0);
    QCOMPARE(screen->maleMeal().minus, 3.0);
    QCOMPARE(screen->maleMeal().measurement, 0.453592);
    const auto p = PortionCalculator::compute(Rule::A, Sex::Male, 200, 3, 0.453592);
    // The stage is subtracted before the conversion: (200 - 3) * 0.453592 = 89.36, whereas
    // converting first would give 90.72 - 3 = 87.72.
    const double base = (200.0 - 3.0) * 0.453592;
    QCOMPARE(p.chicken, (base * 2.7 / 23 * 100 / 5) * 4);
    // The female record was not touched.
    QCOMPARE(screen->femaleMeal().minus, 0.0);
    // Still zero, since filling the labels for a man writes only the male record.
    QCOMPARE(screen->femaleMeal().measurement, 0.0);
  }

  void withoutGenderOrUnitTheLabelsStay_data() {
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QString>("unit");
    QTest::newRow("no gender") << QString() << "kg";
    // The match is exact, so a lower-case "female" counts as unknown.
    QTest::newRow("another gender") << "female" << "kg";
    QTest::newRow("no unit") << "Female" << QString();
    QTest::newRow("another unit") << "Male" << "st";
  }

  void withoutGenderOrUnitTheLabelsStay() {
    QFETCH(QString, gender);
    QFETCH(QString, unit);
    auto screen = screenFor("Female", "kg", 70);
    // Gives the labels real grams to keep. Stage 0 also leaves minus at 0.0, so a 9 or 5 written
    // by the later calls would show in the checks below.
    screen->fillPortionLabels(0);
    const QStringList before = grams(*screen);
    AppHandler& app = AppHandler::shared();
    // A null QString in a row stands for a value that is not set at all.
    app.Gender = gender.isNull() ? std::nullopt : std::optional<QString>(gender);
    app.Measure = unit.isNull() ? std::nullopt : std::optional<QString>(unit);
    screen->fillPortionLabelsAlt(9);
    screen->fillPortionLabels(5);
    QCOMPARE(grams(*screen), before);
    QCOMPARE(screen->femaleMeal().minus, 0.0);
    QCOMPARE(screen->maleMeal().minus, 0.0);
  }

  void theWeightIsReadWhenTheScreenIsMade() {
    auto screen = screenFor("Female", "kg", 70);
    AppHandler::shared().Weight = 120;
    screen->fillPortionLabelsAlt(0);
    // 70 kg gives 100 under rule B; had the new weight been used, 120 / 70 * 100 = 171.4 would
    // show as 170.
    QCOMPARE(grams(*screen).first(), QString("100"));
  }

  void withoutAStartWeightNoGramsAreShown_data() {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<double>("weight");
    // The weight column is ignored in this row, because stored is false and the optional stays
    // empty.
    QTest::newRow("no weight") << false << 0.0;
    QTest::newRow("nothing stored reads as 0.0") << true << 0.0;
  }

  void withoutAStartWeightNoGramsAreShown() {
    QFETCH(bool, stored);
    QFETCH(double, weight);
    AppHandler& app = AppHandler::shared();
    app.Gender = "Male";
    app.Measure = "kg";
    app.Weight = stored ? std::optional<double>(weight) : std::nullopt;
    // Built here and not by screenFor(), which takes a plain double and so cannot leave the weight
    // unset.
    MealsCalendar screen;
    screen.loadViewIfNeeded();
    screen.fillPortionLabels(2);
    const QString dash = PortionCalculator::noGramsText();
    QCOMPARE(grams(screen), (QStringList{dash, dash, dash, dash}));
  }

  void truncationGoesTowardZero_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("52.5") << 52.5 << "50";
    QTest::newRow("a hair below 230") << 229.99999999999997 << "220";
    QTest::newRow("exactly 230") << 230.0 << "230";
    // Rounding down would give -30; cutting toward zero gives -20.
    QTest::newRow("-27.8") << -27.8 << "-20";
    QTest::newRow("9.99") << 9.99 << "0";
    // A small negative value shows as a plain 0, without a minus sign.
    QTest::newRow("-9.99") << -9.99 << "0";
    QTest::newRow("-10") << -10.0 << "-10";
    // -2^63 still fits a signed 64-bit integer, and only its last digit is cut to 0. The next row,
    // +2^63, is one more than the largest such integer and gets the text for no grams.
    QTest::newRow("lowest 64-bit") << -9223372036854775808.0 << "-9223372036854775800";
    QTest::newRow("2^63 is out of range") << 9223372036854775808.0 << PortionCalculator::noGramsText();
    QTest::newRow("NaN") << std::nan("") << PortionCalculator::noGramsText();
    QTest::newRow("infinity") << -std::numeric_limits<double>::infinity() << PortionCalculator::noGramsText();
  }

  void truncationGoesTowardZero() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(PortionCalculator::gramsText(value), text);
  }

  void runTimeArithmeticMatchesTheStrictSteps() {
    for (const Reference& r : kReference) {
      // Through a volatile, so the compiler cannot fold the call into the constants.
      volatile double weight = r.weight;
      const auto p = PortionCalculator::compute(Rule(r.rule), Sex(r.sex), weight, r.stage,
                                                r.pounds ? 0.453592 : 1.0);
      // Compared bit by bit because QCOMPARE on doubles allows a small tolerance, which would hide
      // a difference in the last place. Such a difference matters when a value lies right at a
      // multiple of ten, as 229.99999999999997 does.
      const bool same = sameBits(p.carbs, r.portions.carbs) && sameBits(p.chicken, r.portions.chicken) &&
                        sameBits(p.fish, r.portions.fish) && sameBits(p.veggies, r.portions.veggies);
      QVERIFY2(same, qPrintable(QString("weight %1 stage %2 rule %3 sex %4").arg(r.weight).arg(r.stage).arg(r.rule).arg(r.sex)));
    }
  }
};

QTEST_MAIN(TestPortions)
#include "tst_portions.moc"
