// The app's window: a root screen at the bottom and every presented screen
// stacked over it, each filling the window. The key window is the one the
// app shows; replacing it gives up the old one with all its screens.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QStackedLayout;
#include "Screens/Screen.h"

class Window : public QWidget {
  Q_OBJECT
 public:
  explicit Window(QWidget* parent = nullptr);
  ~Window() override;

  static Window* keyWindow();

  void setRootScreen(Screen* screen);
  Screen* rootScreen() const { return root_; }
  // The root and the screens presented over it, bottom first.
  QList<Screen*> screens() const;
  Screen* topScreen() const;

  void makeKeyAndVisible();
  // The key window, left hidden (a launch in the background shows nothing).
  void makeKey();

  // Used by Screen::present and Screen::dismiss.
  void showPresented(Screen* screen, bool animated, std::function<void()> completion);
  void hidePresented(Screen* screen, bool animated, std::function<void()> completion);

 signals:
  void minimizedChanged(bool minimized);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void removeScreens(const QList<Screen*>& screens);

  QStackedLayout* stack_;
  QPointer<Screen> root_;
  QList<QPointer<Screen>> presented_;
  bool appeared_ = false;
};
