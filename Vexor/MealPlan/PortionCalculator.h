// The arithmetic behind the day panel's grams: from a start weight, the stage
// subtracted from it and the unit factor, the carbohydrate, chicken, fish and
// vegetable amounts of one plan day, and the whole grams shown for each.
//
// Every step is one IEEE double operation, rounded on its own, in a fixed
// order. The shown grams are truncated, so a result a hair below a multiple
// of ten shows the next lower multiple: a step fused with the next one (a
// multiply-add) or reordered would change what the user reads.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <type_traits>

class PortionCalculator {
 public:
  // A: days 1, 2, 4 and 5 of a six-day cycle; B: days 3 and 6.
  enum class Rule { A, B };
  enum class Sex { Female, Male };

  struct Portions {
    double carbs;
    double chicken;
    double fish;
    double veggies;
  };

  // base = (weight - minus) * measurement: the stage comes off in the user's
  // own unit, before the conversion to kilograms.
  static constexpr Portions compute(Rule rule, Sex sex, double weight, double minus, double measurement) {
    const double base = settle(settle(weight - minus) * measurement);
    double carbs = 0;
    double protein = 0;
    if (rule == Rule::A && sex == Sex::Female) {
      const double c = settle(settle(settle(base * 0.5) / 20.0) * 100.0);
      carbs = settle(c + settle(c * -0.7));
      protein = settle(base + base);
    } else if (rule == Rule::A) {
      const double c = settle(settle(base / 70.0) * 100.0);
      carbs = settle(c + settle(c * -0.2));
      protein = settle(base * 2.7);
    } else if (sex == Sex::Female) {
      carbs = settle(settle(base / 70.0) * 100.0);
      protein = settle(base + base);
    } else {
      carbs = settle(settle(settle(base + base) / 70.0) * 100.0);
      protein = settle(base * 2.7);
    }
    const double fish = settle(settle(settle(protein / 23.0) * 100.0) / 5.0);
    const double chicken = settle(fish * 4.0);
    const double veggies = settle(protein * 5.1);
    return {carbs, chicken, fish, veggies};
  }

  // The whole grams shown for value: truncated toward zero to an integer,
  // then toward zero to a multiple of ten (-27.8 shows -20). None when the
  // value is not finite or lies outside the signed 64-bit range.
  static constexpr std::optional<qint64> shownGrams(double value) {
    // 2^63 is exact as a double; NaN fails both comparisons.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(value >= -kLimit && value < kLimit)) return std::nullopt;
    const qint64 grams = static_cast<qint64>(value);
    return grams / 10 * 10;
  }

  // The label text: plain ASCII digits with a leading "-" when negative, no
  // grouping, no unit; noGramsText() when there are no grams to show.
  static QString gramsText(double value);
  static QString noGramsText();

 private:
  // One operation's result as a rounded double of its own. At run time it
  // passes through memory, so no compiler may fuse it with the next step,
  // whatever -ffp-contract or -march say; in constant evaluation the
  // arithmetic is IEEE already and never fused.
  static constexpr double settle(double x) {
    if (std::is_constant_evaluated()) return x;
    volatile double stored = x;
    return stored;
  }
};
