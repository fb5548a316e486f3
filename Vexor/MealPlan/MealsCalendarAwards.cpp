// The awards the meal calendar grants: the first meal (award 2) and the
// plan weeks (awards 4 to 11).
#include <array>
#include <initializer_list>

#include "AppHandler.h"
#include "AwardBanner.h"
#include "Core/Clock.h"
#include "Core/Console.h"
#include "CountUp.h"
#include "MealsCalendar.h"
#include "OpenHomeScreen.h"
#include "PlanDate.h"

namespace {

constexpr int kFirstMealDelayMs = 2200;
constexpr int kFirstMealAward = 2;
// The tab a banner tap opens the new home tab bar at.
constexpr int kHomeTab = 2;

}  // namespace

void MealsCalendar::updateMeals() {
  // Tied to the screen: should it go first, CountMeals is still 1 and the
  // next calendar screen to load starts the wait again.
  Clock::instance().after(kFirstMealDelayMs, this, [this] { bannerFirstMeal(); });
}

void MealsCalendar::bannerFirstMeal() {
  AppHandler& app = AppHandler::shared();
  if (app.award(kFirstMealAward) == 1) return;
  showAwardBanner(this, this, QStringLiteral("02-meal"), bannerTitle, bannerSubtitleFirstMeal,
                  AwardTapAction::OpenHomeScreen);
  countUp(app.CountMeals);
  app.saveCountMeals();
  app.award(kFirstMealAward) = 1;
  app.saveAward2();
}

void MealsCalendar::checkCalendarAwards() {
  struct WeekAward {
    int award;
    std::initializer_list<int> days;  // tested in this order
    const char* image;
    const QString MealsCalendar::*subtitle;
  };
  static const std::array<WeekAward, 8> kWeeks{{
      {4, {7, 8, 9}, "04-calendar", &MealsCalendar::bannerSubtitle1week},
      {5, {14, 15, 16}, "05-calendar", &MealsCalendar::bannerSubtitle2week},
      {6, {21, 22, 23}, "06-calendar", &MealsCalendar::bannerSubtitle3week},
      {7, {28, 29, 30}, "07-calendar", &MealsCalendar::bannerSubtitle4week},
      {8, {35, 36, 37}, "08-calendar", &MealsCalendar::bannerSubtitle5week},
      {9, {42, 43, 44}, "09-calendar", &MealsCalendar::bannerSubtitle6week},
      {10, {49, 50, 51}, "10-calendar", &MealsCalendar::bannerSubtitle7week},
      {11, {60}, "11-calendar", &MealsCalendar::bannerSubtitle8week},
  }};

  AppHandler& app = AppHandler::shared();
  const QString today = planDateText(Clock::instance().now());
  const WeekAward* matched = nullptr;
  for (const WeekAward& week : kWeeks) {
    for (int n : week.days) {
      const auto& text = app.day(n);
      if (text && *text == today) {
        matched = &week;
        break;
      }
    }
    if (matched) break;
  }
  if (!matched) {
    Console::print(QStringLiteral("Not yet"));
    return;
  }
  if (app.award(matched->award) == 1) return;
  showAwardBanner(this, this, QString::fromLatin1(matched->image), bannerTitle, this->*(matched->subtitle),
                  AwardTapAction::OpenHomeScreen);
  // Set before the next event, so a second check today finds it earned.
  app.award(matched->award) = 1;
  app.saveAward(matched->award);
}

void MealsCalendar::openHomeScreen() { ::openHomeScreen(kHomeTab, this); }

void MealsCalendar::onFirstMealBannerTap() { openHomeScreen(); }

void MealsCalendar::onCalendarBannerTap() { openHomeScreen(); }
