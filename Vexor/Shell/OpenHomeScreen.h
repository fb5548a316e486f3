// Builds the home tab bar at a chosen tab and shows it, either in a new key
// window or presented over a given screen.
#pragma once

class Screen;
class TabBarScreen;

// The meal calendar's tab of "homeVC": 0 on a phone, 1 on a tablet, where it
// shares the tab with the meal reminders.
int mealCalendarTab();
// A new "homeVC" from the storyboard of the device's idiom, at tab, with the
// cross-dissolve and over-full-screen styles set.
TabBarScreen* makeHomeScreen(int tab);
// Shows it in a new window in place of the app's current one; prepared, when
// given, is the one to show (made by makeHomeScreen at that tab).
void openHomeScreen(int tab, TabBarScreen* prepared = nullptr);
// Has presenter present it over itself, animated; presenter stays beneath.
void openHomeScreen(int tab, Screen* presenter);
