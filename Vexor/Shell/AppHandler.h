// The app's shared state: everything the user enters or earns outside the
// to-do file, loaded from the standard settings store on first use. Writers
// set a property and save it at once; each save writes one key and syncs.
#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

class AppHandler {
 public:
  static constexpr int kPlanDays = 60;
  static constexpr int kAwards = 24;

  // The one instance, loaded from the store the first time it is asked for.
  // Two first accesses at once, from any threads, still make only one. The
  // properties themselves belong to the main thread.
  static AppHandler& shared();

  std::optional<QString> MealPlanCreated;
  std::optional<double> Weight;         // stored under "BodyWeight"
  std::optional<double> CurrentWeight;  // stored under "CurrentBodyWeight"
  std::optional<QString> Gender;
  std::optional<QString> Measure;
  qint64 StartWeekFrom = 0;
  std::optional<QDateTime> ZeroDate;
  std::array<std::optional<QString>, kPlanDays> Day;  // Day[0] is plan day 1
  qint64 CountMeals = 0;
  qint64 CountWeighting = 0;
  qint64 CountDeletedToDo = 0;
  std::array<qint64, kAwards> Award{};                        // Award[0] is award 1
  std::array<std::optional<QString>, kAwards> StopAnimationAward;  // likewise

  // Plan day n (1..60), award n (1..24) and its animation marker, by number.
  std::optional<QString>& day(int n) { return Day.at(size_t(n - 1)); }
  qint64& award(int n) { return Award.at(size_t(n - 1)); }
  std::optional<QString>& stopAnimationAward(int n) { return StopAnimationAward.at(size_t(n - 1)); }

  static QString dayKey(int n) { return QStringLiteral("Day") + QString::number(n); }
  static QString awardKey(int n) { return QStringLiteral("Award") + QString::number(n); }
  static QString stopAnimationAwardKey(int n) { return QStringLiteral("StopAnimationAward") + QString::number(n); }

  // One save per property: writes its value under its key (an empty value
  // removes the key) and synchronizes the store.
  void saveMealPlanCreated();
  void saveWeight();
  void saveCurrentWeight();
  void saveGender();
  void saveMeasure();
  void saveStartWeekFrom();
  void saveZeroDate();
  void saveDay(int n);
  void saveDay1() { saveDay(1); }
  void saveDay2() { saveDay(2); }
  void saveDay3() { saveDay(3); }
  void saveDay4() { saveDay(4); }
  void saveDay5() { saveDay(5); }
  void saveDay6() { saveDay(6); }
  void saveDay7() { saveDay(7); }
  void saveDay8() { saveDay(8); }
  void saveDay9() { saveDay(9); }
  void saveDay10() { saveDay(10); }
  void saveDay11() { saveDay(11); }
  void saveDay12() { saveDay(12); }
  void saveDay13() { saveDay(13); }
  void saveDay14() { saveDay(14); }
  void saveDay15() { saveDay(15); }
  void saveDay16() { saveDay(16); }
  void saveDay17() { saveDay(17); }
  void saveDay18() { saveDay(18); }
  void saveDay19() { saveDay(19); }
  void saveDay20() { saveDay(20); }
  void saveDay21() { saveDay(21); }
  void saveDay22() { saveDay(22); }
  void saveDay23() { saveDay(23); }
  void saveDay24() { saveDay(24); }
  void saveDay25() { saveDay(25); }
  void saveDay26() { saveDay(26); }
  void saveDay27() { saveDay(27); }
  void saveDay28() { saveDay(28); }
  void saveDay29() { saveDay(29); }
  void saveDay30() { saveDay(30); }
  void saveDay31() { saveDay(31); }
  void saveDay32() { saveDay(32); }
  void saveDay33() { saveDay(33); }
  void saveDay34() { saveDay(34); }
  void saveDay35() { saveDay(35); }
  void saveDay36() { saveDay(36); }
  void saveDay37() { saveDay(37); }
  void saveDay38() { saveDay(38); }
  void saveDay39() { saveDay(39); }
  void saveDay40() { saveDay(40); }
  void saveDay41() { saveDay(41); }
  void saveDay42() { saveDay(42); }
  void saveDay43() { saveDay(43); }
  void saveDay44() { saveDay(44); }
  void saveDay45() { saveDay(45); }
  void saveDay46() { saveDay(46); }
  void saveDay47() { saveDay(47); }
  void saveDay48() { saveDay(48); }
  void saveDay49() { saveDay(49); }
  void saveDay50() { saveDay(50); }
  void saveDay51() { saveDay(51); }
  void saveDay52() { saveDay(52); }
  void saveDay53() { saveDay(53); }
  void saveDay54() { saveDay(54); }
  void saveDay55() { saveDay(55); }
  void saveDay56() { saveDay(56); }
  void saveDay57() { saveDay(57); }
  void saveDay58() { saveDay(58); }
  void saveDay59() { saveDay(59); }
  void saveDay60() { saveDay(60); }
  void saveCountMeals();
  void saveCountWeighting();
  void saveCountDeletedToDo();
  void saveAward(int n);
  void saveAward1() { saveAward(1); }
  void saveAward2() { saveAward(2); }
  void saveAward3() { saveAward(3); }
  void saveAward4() { saveAward(4); }
  void saveAward5() { saveAward(5); }
  void saveAward6() { saveAward(6); }
  void saveAward7() { saveAward(7); }
  void saveAward8() { saveAward(8); }
  void saveAward9() { saveAward(9); }
  void saveAward10() { saveAward(10); }
  void saveAward11() { saveAward(11); }
  void saveAward12() { saveAward(12); }
  void saveAward13() { saveAward(13); }
  void saveAward14() { saveAward(14); }
  void saveAward15() { saveAward(15); }
  void saveAward16() { saveAward(16); }
  void saveAward17() { saveAward(17); }
  void saveAward18() { saveAward(18); }
  void saveAward19() { saveAward(19); }
  void saveAward20() { saveAward(20); }
  void saveAward21() { saveAward(21); }
  void saveAward22() { saveAward(22); }
  void saveAward23() { saveAward(23); }
  void saveAward24() { saveAward(24); }
  void saveStopAnimationAward(int n);
  void saveStopAnimationAward1() { saveStopAnimationAward(1); }
  void saveStopAnimationAward2() { saveStopAnimationAward(2); }
  void saveStopAnimationAward3() { saveStopAnimationAward(3); }
  void saveStopAnimationAward4() { saveStopAnimationAward(4); }
  void saveStopAnimationAward5() { saveStopAnimationAward(5); }
  void saveStopAnimationAward6() { saveStopAnimationAward(6); }
  void saveStopAnimationAward7() { saveStopAnimationAward(7); }
  void saveStopAnimationAward8() { saveStopAnimationAward(8); }
  void saveStopAnimationAward9() { saveStopAnimationAward(9); }
  void saveStopAnimationAward10() { saveStopAnimationAward(10); }
  void saveStopAnimationAward11() { saveStopAnimationAward(11); }
  void saveStopAnimationAward12() { saveStopAnimationAward(12); }
  void saveStopAnimationAward13() { saveStopAnimationAward(13); }
  void saveStopAnimationAward14() { saveStopAnimationAward(14); }
  void saveStopAnimationAward15() { saveStopAnimationAward(15); }
  void saveStopAnimationAward16() { saveStopAnimationAward(16); }
  void saveStopAnimationAward17() { saveStopAnimationAward(17); }
  void saveStopAnimationAward18() { saveStopAnimationAward(18); }
  void saveStopAnimationAward19() { saveStopAnimationAward(19); }
  void saveStopAnimationAward20() { saveStopAnimationAward(20); }
  void saveStopAnimationAward21() { saveStopAnimationAward(21); }
  void saveStopAnimationAward22() { saveStopAnimationAward(22); }
  void saveStopAnimationAward23() { saveStopAnimationAward(23); }
  void saveStopAnimationAward24() { saveStopAnimationAward(24); }

  // After the plan is deleted: clears the plan, counters, awards and markers
  // in memory only (the store was emptied by the caller); plan days stay.
  static void resetState();

  // Drops the instance so the next access loads the store anew (tests).
  static void discardShared();

 private:
  AppHandler();
  void load();
};
