#include "Storyboards.h"

#include <QLocale>

#include "Core/Bundle.h"
#include "Core/Device.h"
#include "Eat.h"
#include "MealsCalendar.h"
#include "Note.h"
#include "NoteSegue.h"
#include "Notifications.h"
#include "Nutrition.h"
#include "NutritionEng.h"
#include "PlaceholderScreen.h"
#include "Progress.h"
#include "SplitScreen.h"
#include "Screens/Storyboard.h"
#include "Screens/TabBarScreen.h"
#include "Timers.h"
#include "ToDo.h"

namespace {

// Each tab's screen, made new for every home tab bar.
Screen* makeCalendarTab() { return new MealsCalendar; }
Screen* makeRemindersTab() { return new Notifications; }
Screen* makeProgressTab() { return new Progress; }
Screen* makeToDoTab() { return new ToDo; }
Screen* makeTimerTab() { return new Timers; }
// The tips list: the tablet's tab 0, and the scene the phone's calendar presents.
Screen* makeTips() { return new Note; }
Screen* makeMealTime() { return new Eat; }

// The tablet's tab 1: the meal calendar with the meal reminders beside it.
Screen* makeCalendarAndRemindersTab() { return new SplitScreen(makeCalendarTab(), makeRemindersTab(), 3, 2); }

// A new user creates a plan first: in pounds where the desktop's locale
// measures in imperial units, in kilograms elsewhere.
Screen* makePlanCreation() {
  const bool imperial = QLocale().measurementSystem() != QLocale::MetricSystem;
  if (imperial) return new NutritionEng;
  return new Nutrition;
}

TabBarScreen::Tab tab(Screen* screen, const char* titleKey, const char* icon) {
  return {screen, Bundle::localized(titleKey), QString::fromLatin1(icon)};
}

Screen* makePhoneHome() {
  auto* home = new TabBarScreen;
  home->setTabs({tab(makeCalendarTab(), "TabCalendar", "tab-calendar"),
                 tab(makeRemindersTab(), "TabReminders", "tab-reminders"),
                 tab(makeProgressTab(), "TabProgress", "tab-progress"),
                 tab(makeToDoTab(), "TabToDo", "tab-todo"),
                 tab(makeTimerTab(), "TabTimer", "tab-timer")});
  return home;
}

Screen* makeTabletHome() {
  auto* home = new TabBarScreen;
  home->setTabs({tab(makeTips(), "TabTips", "tab-tips"),
                 tab(makeCalendarAndRemindersTab(), "TabCalendar", "tab-calendar"),
                 tab(makeProgressTab(), "TabProgress", "tab-progress"),
                 tab(makeToDoTab(), "TabToDo", "tab-todo"),
                 tab(makeTimerTab(), "TabTimer", "tab-timer")});
  return home;
}

}  // namespace

void registerStoryboards() {
  Storyboard& phone = Storyboard::define(QStringLiteral("Main"));
  phone.addScene(QStringLiteral("homeVC"), makePhoneHome);
  phone.addScene(QStringLiteral("eatYourMeal"), makeMealTime);
  phone.addScene(QString::fromLatin1(NoteSegue::kSceneIdentifier), makeTips);
  phone.addScene(QStringLiteral("planCreation"), makePlanCreation);
  phone.setInitialScene(QStringLiteral("planCreation"));

  Storyboard& tablet = Storyboard::define(QStringLiteral("iPad"));
  tablet.addScene(QStringLiteral("homeVC"), makeTabletHome);
  tablet.addScene(QStringLiteral("eatYourMeal"), makeMealTime);
  tablet.addScene(QStringLiteral("planCreation"), makePlanCreation);
  tablet.setInitialScene(QStringLiteral("planCreation"));
}
