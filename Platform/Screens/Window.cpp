/*
 * Stacks a root screen and the screens presented over it, and pairs each screen's begin and end
 * appearance calls around the change it goes through. showPresented() and hidePresented() make the
 * begin calls at once and leave the end calls to a finish step, which runs directly or when the
 * fade is over. Until the first show event, root changes skip the incoming screen's appearance
 * calls, and showEvent() makes them for the whole stack. The key window is process-wide state, and
 * the Application hears of closing and minimizing from that window alone.
 */
#include "Screens/Window.h"

#include <QCloseEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QStackedLayout>

#include "Core/Application.h"
#include "Core/Bundle.h"
#include "Core/Clock.h"
#include "Core/Device.h"
#include "Screens/Screen.h"
#include "Screens/WindowGeometry.h"

namespace {
QPointer<Window> currentKeyWindow;
constexpr int kDissolveMs = 300;

// Just a full-screen presentation makes the screen below disappear; under other styles it stays
// visible and gets no appearance calls.
bool coversPresenter(const Screen* screen) {
  using Style = Screen::PresentationStyle;
  const Style style = screen->modalPresentationStyle();
  return style == Style::FullScreen;
}

void fade(Screen* screen, bool in, std::function<void()> done) {
  // A dismissal may start while the presentation still fades in: its effect
  // replaces (and deletes) this one, so each fade touches only its own.
  QPointer<QGraphicsOpacityEffect> effect(new QGraphicsOpacityEffect(screen));
  effect->setOpacity(in ? 0.0 : 1.0);
  screen->setGraphicsEffect(effect);
  QPointer<Screen> guard(screen);
  Clock::instance().animate(
      screen, kDissolveMs,
      [effect, in](qreal t) {
        // At t = 0.25 a fade in stands at 0.25 and a fade out at 0.75.
        if (effect) effect->setOpacity(in ? t : 1.0 - t);
      },
      [guard, effect, done]() {
        // The effect is removed only if it is still this fade's own, so a fade that was overtaken
        // cannot end its successor's. done() runs either way, so the end calls are not lost.
        if (guard && effect && guard->graphicsEffect() == effect) guard->setGraphicsEffect(nullptr);
        done();
      });
}
}  // namespace

Window::Window(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("window"));
  setWindowTitle(Bundle::displayName());
  WindowGeometry::manage(this);
  stack_ = new QStackedLayout(this);
  // StackAll keeps the lower screens visible under the top one; the default mode would show one
  // screen at a time.
  stack_->setStackingMode(QStackedLayout::StackAll);
  stack_->setContentsMargins(0, 0, 0, 0);
}

Window::~Window() {
  // Cleared before the QWidget base is torn down, so keyWindow() does not hand out a
  // half-destroyed window.
  if (currentKeyWindow == this) currentKeyWindow = nullptr;
}

Window* Window::keyWindow() { return currentKeyWindow; }

QList<Screen*> Window::screens() const {
  QList<Screen*> all;
  if (root_) all.append(root_);
  for (const auto& s : presented_)
    if (s) all.append(s);
  return all;
}

Screen* Window::topScreen() const {
  const auto all = screens();
  return all.isEmpty() ? nullptr : all.last();
}

// Replaces the whole stack: with root R and A, then B presented over it, the screens leave in the
// order B, A, R. The new root is shown before they go, so the window is not left empty between.
void Window::setRootScreen(Screen* screen) {
  if (screen == root_) return;
  QList<Screen*> old;
  for (auto it = presented_.rbegin(); it != presented_.rend(); ++it)
    if (*it) old.append(*it);
  if (root_) old.append(root_);
  presented_.clear();
  root_ = screen;
  if (screen) {
    screen->setParent(this);
    stack_->insertWidget(0, screen);
    if (appeared_) screen->beginAppearance(true, false);
    screen->show();
  }
  removeScreens(old);
  if (screen && appeared_) screen->endAppearance();
}

void Window::removeScreens(const QList<Screen*>& screens) {
  for (Screen* s : screens) s->beginAppearance(false, false);
  for (Screen* s : screens) {
    s->endAppearance();
    stack_->removeWidget(s);
    s->hide();
    // Deferred, because the call that replaces the root may come from code of a screen that is
    // leaving.
    s->deleteLater();
  }
}

void Window::makeKey() {
  if (currentKeyWindow && currentKeyWindow != this) currentKeyWindow->hide();
  currentKeyWindow = this;
}

void Window::makeKeyAndVisible() {
  makeKey();
  show();
  raise();
  activateWindow();
}

void Window::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (appeared_) return;
  // Later show events, such as after hiding the window, find this set and send no second round of
  // appearance calls.
  appeared_ = true;
  for (Screen* s : screens()) s->beginAppearance(true, false);
  for (Screen* s : screens()) s->endAppearance();
}

void Window::showPresented(Screen* screen, bool animated, std::function<void()> completion) {
  Screen* below = topScreen();
  presented_.append(screen);
  screen->setParent(this);
  stack_->addWidget(screen);
  screen->loadViewIfNeeded();
  const bool dissolve = animated && screen->modalTransitionStyle() == Screen::TransitionStyle::CrossDissolve;
  const bool covers = coversPresenter(screen) && below;
  if (covers) below->beginAppearance(false, animated);
  screen->beginAppearance(true, animated);
  screen->show();
  screen->raise();
  QPointer<Screen> guard(screen);
  QPointer<Screen> under(below);
  auto finish = [guard, under, covers, completion]() {
    if (covers && under) {
      // The covered screen is hidden only now, as it has to show through while the new one fades
      // in.
      under->endAppearance();
      under->hide();
    }
    if (guard) guard->endAppearance();
    if (completion) completion();
  };
  if (dissolve || animated) fade(screen, true, finish);
  else finish();
}

// Takes down the screen and everything presented above it: with A, B and C presented, hiding B
// removes C and B and leaves A on top. A screen that is not in the stack changes nothing, but its
// completion still runs.
void Window::hidePresented(Screen* screen, bool animated, std::function<void()> completion) {
  const int index = presented_.indexOf(screen);
  if (index < 0) {
    if (completion) completion();
    return;
  }
  QList<Screen*> leaving;
  for (int i = int(presented_.size()) - 1; i >= index; --i)
    if (presented_[i]) leaving.append(presented_[i]);
  // Erased before topScreen() is asked, so that it answers with the screen that will be uncovered.
  presented_.erase(presented_.begin() + index, presented_.end());
  Screen* below = topScreen();
  const bool covers = coversPresenter(screen) && below;
  if (covers) {
    below->show();
    below->beginAppearance(true, animated);
  }
  for (Screen* s : leaving) s->beginAppearance(false, animated);
  if (Screen* presenter = screen->presentingScreen()) presenter->presented_ = nullptr;
  // The window or any of the screens may be destroyed during the fade, so the finish step holds
  // guarded pointers and tests each one.
  QPointer<Window> self(this);
  QList<QPointer<Screen>> guarded(leaving.begin(), leaving.end());
  QPointer<Screen> under(below);
  auto finish = [self, guarded, under, covers, completion]() {
    for (const auto& s : guarded) {
      if (!s) continue;
      s->endAppearance();
      if (self) self->stack_->removeWidget(s);
      s->hide();
      s->deleteLater();
    }
    if (covers && under) under->endAppearance();
    if (completion) completion();
  };
  if (animated) fade(screen, false, finish);
  else finish();
}

void Window::paintEvent(QPaintEvent*) {
  // Painted from the colour asset each time, so it follows light and dark.
  QPainter painter(this);
  painter.fillRect(rect(), Bundle::color(QStringLiteral("Background")).value_or(QColor(0xF4, 0xF6, 0xFA)));
}

void Window::closeEvent(QCloseEvent* event) {
  // A window that is no longer key closes without telling the Application.
  if (currentKeyWindow == this) Application::shared().lastWindowClosing();
  event->accept();
}

void Window::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && currentKeyWindow == this) {
    if (isMinimized()) Application::shared().windowMinimized();
    else Application::shared().windowRestored();
  }
}
