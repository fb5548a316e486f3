// The day panel of the meal calendar: which plan day a date is, its grams,
// food names and picture, or nothing for a date outside the plan.
#include <QLabel>
#include <QPixmapCache>
#include <array>

#include "AppHandler.h"
#include "Core/Bundle.h"
#include "MealsCalendar.h"
#include "PlanDate.h"

namespace {
// Pictures are drawn from SVG once per size; the panel is refilled for every
// cell of the shown month, so rendering each time would dominate a page change.
QPixmap mealPicture(const QString& name, const QSize& size) {
  const QString key = QStringLiteral("meal-picture|%1|%2x%3").arg(name).arg(size.width()).arg(size.height());
  QPixmap picture;
  if (QPixmapCache::find(key, &picture)) return picture;
  if (!Bundle::hasImage(name)) return {};
  picture = Bundle::image(name, size);
  if (!picture.isNull()) QPixmapCache::insert(key, picture);
  return picture;
}
}  // namespace

void MealsCalendar::showMealsForDate(const QDateTime& date, const CalendarCellState& cellState) {
  Q_UNUSED(cellState);
  const QString text = planDateText(date);
  // All sixty are read before the first comparison.
  const std::array<std::optional<QString>, AppHandler::kPlanDays> days = AppHandler::shared().Day;
  int match = 0;
  for (int n = 1; n <= AppHandler::kPlanDays; ++n) {
    const auto& day = days[size_t(n - 1)];
    if (day && *day == text) {
      match = n;
      break;
    }
  }
  if (match == 0) {
    setMealLabelsHidden(true);
    return;
  }
  const int stage = (match - 1) / 6;
  const int dayOfCycle = (match - 1) % 6 + 1;
  const int picture = (match - 1) % 17 + 1;
  const bool alternative = dayOfCycle == 3 || dayOfCycle == 6;
  const QString carbKey = dayOfCycle % 2 == 1 ? QStringLiteral("Groats") : QStringLiteral("BrownRice");

  if (alternative) fillPortionLabelsAlt(stage);
  else fillPortionLabels(stage);
  if (alternative) fillFoodNames(carbKey);
  else fillFoodNamesGendered(carbKey);
  setMealLabelsHidden(false);
  const QString name = QStringLiteral("meal-") + QString::number(picture);
  // The same picture again is no change: setting it would lay out and
  // repaint the panel once more for each cell of the month.
  const QPixmap mealImage = mealPicture(name, niceImage->minimumSize());
  if (mealImage.cacheKey() != niceImage->pixmap().cacheKey() || mealImage.isNull() != niceImage->pixmap().isNull())
    niceImage->setPixmap(mealImage);
}

void MealsCalendar::fillFoodNames(const QString& carbKey) {
  grChickenLabel->setText(Bundle::localized(QStringLiteral("ChickenBreasts")));
  grFishLabel->setText(Bundle::localized(QStringLiteral("FishMeal")));
  grVeggiesLabel->setText(Bundle::localized(QStringLiteral("Vegetables")));
  grCarbsLabel->setText(Bundle::localized(carbKey));
}

void MealsCalendar::fillFoodNamesGendered(const QString& carbKey) {
  grChickenLabel->setText(Bundle::localized(QStringLiteral("ChickenBreasts")));
  grFishLabel->setText(Bundle::localized(QStringLiteral("FishMeal")));
  grVeggiesLabel->setText(Bundle::localized(QStringLiteral("Vegetables")));
  const auto& gender = AppHandler::shared().Gender;
  if (gender == QStringLiteral("Male")) grCarbsLabel->setText(Bundle::localized(carbKey));
  else if (gender == QStringLiteral("Female")) grCarbsLabel->setText(Bundle::localized(QStringLiteral("SweetPotato")));
}

void MealsCalendar::setMealLabelsHidden(bool hidden) {
  carbsLabel->setHidden(hidden);
  chickenLabel->setHidden(hidden);
  fishLabel->setHidden(hidden);
  veggiesLabel->setHidden(hidden);
  niceImageView->setHidden(hidden);
  niceImage->setHidden(hidden);
  descriptionLabel->setHidden(hidden);
  grCarbsLabel->setHidden(hidden);
  grChickenLabel->setHidden(hidden);
  grFishLabel->setHidden(hidden);
  grVeggiesLabel->setHidden(hidden);
}
