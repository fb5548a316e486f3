// The portion calculators of the meal calendar: the day's grams from the
// start weight, the unit, the gender and the plan day's stage, written into
// the four gram labels.
#include <QLabel>

#include "AppHandler.h"
#include "MealsCalendar.h"

template <class Record>
void MealsCalendar::writePortions(Record& record, PortionCalculator::Rule rule, PortionCalculator::Sex sex,
                                  double stage) {
  const auto& measure = AppHandler::shared().Measure;
  double factor = 0;
  if (measure == QStringLiteral("lb")) factor = record.lb;
  else if (measure == QStringLiteral("kg")) factor = record.kg;
  else return;  // no unit: the labels keep what they show
  record.minus = stage;
  record.measurement = factor;
  const PortionCalculator::Portions portions =
      PortionCalculator::compute(rule, sex, record.weight, record.minus, record.measurement);
  // All four are converted before the first label changes.
  const QString carbs = PortionCalculator::gramsText(portions.carbs);
  const QString chicken = PortionCalculator::gramsText(portions.chicken);
  const QString fish = PortionCalculator::gramsText(portions.fish);
  const QString veggies = PortionCalculator::gramsText(portions.veggies);
  carbsLabel->setText(carbs);
  chickenLabel->setText(chicken);
  fishLabel->setText(fish);
  veggiesLabel->setText(veggies);
}

void MealsCalendar::fillPortions(PortionCalculator::Rule rule, double stage) {
  const auto& gender = AppHandler::shared().Gender;
  if (gender == QStringLiteral("Female")) writePortions(femaleMeal_, rule, PortionCalculator::Sex::Female, stage);
  else if (gender == QStringLiteral("Male")) writePortions(maleMeal_, rule, PortionCalculator::Sex::Male, stage);
  // Any other gender, or none: nothing is touched.
}

void MealsCalendar::fillPortionLabels(double stage) { fillPortions(PortionCalculator::Rule::A, stage); }

void MealsCalendar::fillPortionLabelsAlt(double stage) { fillPortions(PortionCalculator::Rule::B, stage); }
