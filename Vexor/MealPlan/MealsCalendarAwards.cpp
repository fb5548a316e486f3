// The awards the meal calendar grants: the first meal (award 2) and the
// plan weeks (awards 4 to 11).
#include "MealsCalendar.h"

void MealsCalendar::updateMeals() {}

void MealsCalendar::bannerFirstMeal() {}

void MealsCalendar::checkCalendarAwards() {}

void MealsCalendar::openHomeScreen() {}

void MealsCalendar::onFirstMealBannerTap() {}

void MealsCalendar::onCalendarBannerTap() {}
