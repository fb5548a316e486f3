/*
 * Both ways of showing the home tab bar build it through makeHomeScreen, which picks the
 * storyboard by device. One overload makes it the root of a new window handed to the app delegate;
 * the other keeps the current window and presents it there.
 */
#include "OpenHomeScreen.h"

#include "AppDelegate.h"
#include "Core/Application.h"
#include "Core/Device.h"
#include "Screens/Storyboard.h"
#include "Screens/TabBarScreen.h"
#include "Screens/Window.h"

int mealCalendarTab() { return Device::isPhone() ? 0 : 1; }

TabBarScreen* makeHomeScreen(int tab) {
  const QString name = Device::isPhone() ? QStringLiteral("Main") : QStringLiteral("iPad");
  auto* home = Storyboard::named(name).instantiateAs<TabBarScreen>(QStringLiteral("homeVC"));
  home->setSelectedIndex(tab);
  home->setModalTransitionStyle(Screen::TransitionStyle::CrossDissolve);
  home->setModalPresentationStyle(Screen::PresentationStyle::OverFullScreen);
  return home;
}

void openHomeScreen(int tab, TabBarScreen* prepared) {
  // With prepared given, tab goes unread, so the right tab must already be selected.
  TabBarScreen* home = prepared ? prepared : makeHomeScreen(tab);
  auto* window = new Window;
  AppDelegate::shared().setWindow(window);
  window->setRootScreen(home);
  // A launch at login shows nothing; the window shows when the user asks for it.
  if (Application::shared().isLaunchingInBackground())
    window->makeKey();
  else
    window->makeKeyAndVisible();
}

void openHomeScreen(int tab, Screen* presenter) {
  if (!presenter) return;
  presenter->present(makeHomeScreen(tab), true);
}
