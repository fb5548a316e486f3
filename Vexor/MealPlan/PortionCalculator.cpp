#include "PortionCalculator.h"

#include <cfloat>
#include <limits>

// The grams rest on IEEE doubles evaluated at their own precision: no x87
// extended intermediates, which would round differently from the steps.
static_assert(std::numeric_limits<double>::is_iec559, "portions need IEEE 754 doubles");
static_assert(FLT_EVAL_METHOD == 0, "portions need each double operation rounded to double");

namespace {
using Rule = PortionCalculator::Rule;
using Sex = PortionCalculator::Sex;

constexpr bool shows(Rule rule, Sex sex, double weight, double stage, double factor, qint64 carbs, qint64 chicken,
                     qint64 fish, qint64 veggies) {
  const auto p = PortionCalculator::compute(rule, sex, weight, stage, factor);
  return PortionCalculator::shownGrams(p.carbs) == carbs && PortionCalculator::shownGrams(p.chicken) == chicken &&
         PortionCalculator::shownGrams(p.fish) == fish && PortionCalculator::shownGrams(p.veggies) == veggies;
}

// Cases that sit right at a truncation edge, checked with the strict
// arithmetic of constant evaluation; the tests hold the run-time results to
// the same values, so a build whose floating-point code fuses or reorders a
// step fails there.
static_assert(PortionCalculator::compute(Rule::B, Sex::Female, 161, 0, 1.0).carbs == 229.99999999999997);
static_assert(shows(Rule::B, Sex::Female, 161, 0, 1.0, 220, 1120, 280, 1640));
static_assert(shows(Rule::A, Sex::Female, 70, 0, 1.0, 50, 480, 120, 710));
static_assert(shows(Rule::B, Sex::Male, 200, 3, 0.453592, 250, 830, 200, 1230));
static_assert(shows(Rule::A, Sex::Female, 5, 9, 1.0, 0, -20, 0, -40));
}  // namespace

QString PortionCalculator::gramsText(double value) {
  const auto grams = shownGrams(value);
  return grams ? QString::number(*grams) : noGramsText();
}

QString PortionCalculator::noGramsText() {
  // A dash, as for any amount that cannot be worked out (no start weight).
  return QStringLiteral("\u2013");
}
