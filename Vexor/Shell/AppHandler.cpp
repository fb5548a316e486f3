#include "AppHandler.h"

#include <memory>

#include "Core/Clock.h"
#include "Core/SettingsStore.h"

namespace {
std::unique_ptr<AppHandler>& instance() {
  static std::unique_ptr<AppHandler> handler;
  return handler;
}

SettingsStore& store() { return SettingsStore::standard(); }

void writeText(const QString& key, const std::optional<QString>& value) {
  store().setString(key, value);
  store().synchronize();
}

void writeDouble(const QString& key, const std::optional<double>& value) {
  store().setDouble(key, value);
  store().synchronize();
}

void writeInteger(const QString& key, qint64 value) {
  store().setInteger(key, value);
  store().synchronize();
}
}  // namespace

AppHandler& AppHandler::shared() {
  // Main thread only; the first access creates and loads the instance.
  auto& handler = instance();
  if (!handler) handler.reset(new AppHandler);
  return *handler;
}

void AppHandler::discardShared() { instance().reset(); }

AppHandler::AppHandler() { load(); }

void AppHandler::load() {
  SettingsStore& s = store();
  MealPlanCreated = s.string(QStringLiteral("MealPlanCreated"));
  Weight = s.doubleValue(QStringLiteral("BodyWeight"));
  CurrentWeight = s.doubleValue(QStringLiteral("CurrentBodyWeight"));
  Gender = s.string(QStringLiteral("Gender"));
  Measure = s.string(QStringLiteral("Measure"));
  StartWeekFrom = s.integer(QStringLiteral("StartWeekFrom"));
  ZeroDate = s.date(QStringLiteral("ZeroDate"));
  for (int n = 1; n <= kPlanDays; ++n) day(n) = s.string(dayKey(n));
  CountMeals = s.integer(QStringLiteral("CountMeals"));
  CountWeighting = s.integer(QStringLiteral("CountWeighting"));
  CountDeletedToDo = s.integer(QStringLiteral("CountDeletedToDo"));
  for (int n = 1; n <= kAwards; ++n) award(n) = s.integer(awardKey(n));
  for (int n = 1; n <= kAwards; ++n) stopAnimationAward(n) = s.string(stopAnimationAwardKey(n));
}

void AppHandler::saveMealPlanCreated() { writeText(QStringLiteral("MealPlanCreated"), MealPlanCreated); }
void AppHandler::saveWeight() { writeDouble(QStringLiteral("BodyWeight"), Weight); }
void AppHandler::saveCurrentWeight() { writeDouble(QStringLiteral("CurrentBodyWeight"), CurrentWeight); }
void AppHandler::saveGender() { writeText(QStringLiteral("Gender"), Gender); }
void AppHandler::saveMeasure() { writeText(QStringLiteral("Measure"), Measure); }
void AppHandler::saveStartWeekFrom() { writeInteger(QStringLiteral("StartWeekFrom"), StartWeekFrom); }
void AppHandler::saveZeroDate() {
  store().setDate(QStringLiteral("ZeroDate"), ZeroDate);
  store().synchronize();
}
void AppHandler::saveDay(int n) { writeText(dayKey(n), day(n)); }
void AppHandler::saveCountMeals() { writeInteger(QStringLiteral("CountMeals"), CountMeals); }
void AppHandler::saveCountWeighting() { writeInteger(QStringLiteral("CountWeighting"), CountWeighting); }
void AppHandler::saveCountDeletedToDo() { writeInteger(QStringLiteral("CountDeletedToDo"), CountDeletedToDo); }
void AppHandler::saveAward(int n) { writeInteger(awardKey(n), award(n)); }
void AppHandler::saveStopAnimationAward(int n) { writeText(stopAnimationAwardKey(n), stopAnimationAward(n)); }

void AppHandler::resetState() {
  AppHandler& h = shared();
  h.MealPlanCreated.reset();
  h.ZeroDate = Clock::instance().now();
  h.StartWeekFrom = 0;
  h.Gender.reset();
  h.Measure.reset();
  h.Weight.reset();
  h.CurrentWeight.reset();
  h.CountWeighting = 0;
  h.CountMeals = 0;
  h.CountDeletedToDo = 0;
  h.Award.fill(0);
  for (auto& marker : h.StopAnimationAward) marker.reset();
}
