/*
 * Keeps the app's stored values in one in-memory object backed by the standard settings store. The
 * first call to shared() constructs it, and the constructor runs load(), which fills each property
 * from its key. After that, readers see only memory, so a value changed directly in the store goes
 * unnoticed until discardShared() makes the next access load again. Changes travel the other way
 * one key at a time, through the save methods and the three write helpers.
 */
#include "AppHandler.h"

#include <atomic>
#include <mutex>

#include "Core/Clock.h"
#include "Core/SettingsStore.h"

namespace {
// The instance, published once it is loaded; the lock makes the first access
// a one-time initialisation even when it comes from two threads at once.
struct SharedInstance {
  // Held while the instance is made or dropped, so the two cannot overlap; once the instance
  // exists, shared() returns it without locking.
  std::mutex creation;
  std::atomic<AppHandler*> handler{nullptr};
};

SharedInstance& sharedInstance() {
  static SharedInstance instance;
  return instance;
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
  SharedInstance& shared = sharedInstance();
  // The acquire pairs with the release store below: a thread that sees the pointer also sees the
  // properties load() filled in.
  if (AppHandler* handler = shared.handler.load(std::memory_order_acquire)) return *handler;
  std::lock_guard lock(shared.creation);
  // Checked again because another thread may have made the instance while this one waited; relaxed
  // is enough, as the mutex already orders the two.
  if (AppHandler* handler = shared.handler.load(std::memory_order_relaxed)) return *handler;
  auto* handler = new AppHandler;
  shared.handler.store(handler, std::memory_order_release);
  return *handler;
}

void AppHandler::discardShared() {
  SharedInstance& shared = sharedInstance();
  // References obtained earlier from shared() dangle after this, so no caller may keep one across
  // the call. With no instance yet, the exchange yields null and the delete does nothing.
  std::lock_guard lock(shared.creation);
  delete shared.handler.exchange(nullptr, std::memory_order_acq_rel);
}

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
// n is bounds-checked by day(n): 0 turns into a huge index and 61 into index 60, and at() throws
// for both before anything is written.
void AppHandler::saveDay(int n) { writeText(dayKey(n), day(n)); }
void AppHandler::saveCountMeals() { writeInteger(QStringLiteral("CountMeals"), CountMeals); }
void AppHandler::saveCountWeighting() { writeInteger(QStringLiteral("CountWeighting"), CountWeighting); }
void AppHandler::saveCountDeletedToDo() { writeInteger(QStringLiteral("CountDeletedToDo"), CountDeletedToDo); }
void AppHandler::saveAward(int n) { writeInteger(awardKey(n), award(n)); }
void AppHandler::saveStopAnimationAward(int n) { writeText(stopAnimationAwardKey(n), stopAnimationAward(n)); }

void AppHandler::resetState() {
  AppHandler& h = shared();
  h.MealPlanCreated.reset();
  // Unlike the other optional values, this one is set to the present moment instead of being
  // emptied.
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
