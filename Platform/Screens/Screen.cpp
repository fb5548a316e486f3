/*
 * Runs a screen's life cycle on a few flags and passes presentation on to the window. loadView
 * runs at most once, from prepareView or loadViewIfNeeded, but only the latter goes on to
 * viewDidLoad. beginAppearance opens a transition and endAppearance closes it, and both reach the
 * contained screens after the screen's own hook. The presenting_ and presented_ pointers link two
 * screens, one presentation at a time for each presenter. Layout hooks run at once on a resize and
 * otherwise from the event queue.
 */
#include "Screens/Screen.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "Core/Bundle.h"
#include "Core/Console.h"
#include "Screens/ScreenScroller.h"
#include "Screens/TabBarScreen.h"
#include "Screens/Window.h"

Screen::Screen(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_StyledBackground);
  ScreenScroller::attach(this);
}

Screen::~Screen() {
  // The presenter may hold another screen by now, so its link is cleared only while it still names
  // this one.
  if (presenting_ && presenting_->presented_ == this) presenting_->presented_ = nullptr;
}

void Screen::prepareView() {
  if (prepared_ || loading_) return;
  // Stops a loadView that calls back into loading from building the widgets twice.
  loading_ = true;
  loadView();
  prepared_ = true;
  loading_ = false;
}

void Screen::prerender(const QSize& size) {
  prepareView();
  for (Screen* child : appearanceChildren()) child->prepareView();
  resize(size);
  ensurePolished();
  // In strips, so the scratch image stays small.
  constexpr int kStrip = 96;
  QImage scratch(width(), kStrip, QImage::Format_ARGB32_Premultiplied);
  // Each strip lands at the top of the same scratch image, as only the drawing work matters. A
  // height of 800 takes nine strips, the last starting at 768.
  for (int y = 0; y < height(); y += kStrip) render(&scratch, QPoint(), QRegion(0, y, width(), kStrip));
}

void Screen::loadViewIfNeeded() {
  if (loaded_ || loading_) return;
  loading_ = true;
  if (!prepared_) loadView();
  prepared_ = true;
  // Set before viewDidLoad, so that the hook finds the view loaded and a nested call returns at
  // once.
  loaded_ = true;
  loading_ = false;
  viewDidLoad();
}

void Screen::missingOutlet(const char* name) const {
  qFatal("Screen %s: missing outlet \"%s\"", metaObject()->className(), name);
}

TabBarScreen* Screen::tabBarScreen() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* tabs = qobject_cast<TabBarScreen*>(w)) return tabs;
    if (qobject_cast<Window*>(w)) break;
  }
  return nullptr;
}

Screen* Screen::parentScreen() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* screen = qobject_cast<Screen*>(w)) return screen;
  }
  return nullptr;
}

// Hides QWidget::window(), which gives the top-level widget; callers wanting that one must name
// QWidget explicitly.
Window* Screen::window() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* win = qobject_cast<Window*>(w)) return win;
  }
  return nullptr;
}

void Screen::endEditing() {
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == this || isAncestorOf(focus))) focus->clearFocus();
}

void Screen::present(Screen* screen, bool animated, std::function<void()> completion) {
  if (!screen) return;
  Window* win = window();
  if (!win || presented_) {
    Console::print(QStringLiteral("Warning: attempt to present %1 on %2, which %3")
                       .arg(screen->metaObject()->className(), metaObject()->className(),
                            presented_ ? "is already presenting" : "is not in a window"));
    // Ownership passes to present() even when it refuses, so the screen is deleted here, and
    // completion does not run.
    screen->deleteLater();
    return;
  }
  presented_ = screen;
  screen->presenting_ = this;
  win->showPresented(screen, animated, std::move(completion));
}

void Screen::dismiss(bool animated, std::function<void()> completion) {
  // If A presents B and B presents nothing, a call on either one dismisses B.
  Screen* target = presented_ ? presented_.data() : this;
  if (!target->presenting_) {
    // With nothing to dismiss the request counts as done, so callers waiting on completion still
    // go on.
    if (completion) completion();
    return;
  }
  if (Window* win = target->window()) win->hidePresented(target, animated, std::move(completion));
}

void Screen::beginAppearance(bool appearing, bool animated) {
  if (appearing) {
    loadViewIfNeeded();
    // Already shown or on its way in: viewWillAppear must not run a second time.
    if (appeared_ || (inTransition_ && appearing_)) return;
  } else if (!appeared_ && !(inTransition_ && appearing_)) {
    return;
  }
  inTransition_ = true;
  appearing_ = appearing;
  transitionAnimated_ = animated;
  if (appearing) viewWillAppear(animated);
  else viewWillDisappear(animated);
  for (Screen* child : appearanceChildren()) child->beginAppearance(appearing, animated);
}

void Screen::endAppearance() {
  if (!inTransition_) return;
  inTransition_ = false;
  // Updated before the hooks run, so isOnScreen() already gives the new state inside them.
  appeared_ = appearing_;
  if (appearing_) viewDidAppear(transitionAnimated_);
  else viewDidDisappear(transitionAnimated_);
  for (Screen* child : appearanceChildren()) child->endAppearance();
  if (appeared_) setNeedsLayout();
}

void Screen::setNeedsLayout() {
  if (layoutPending_) return;
  // Further requests before the queued call runs fold into it. The call is tied to this object, so
  // Qt drops it if the screen is destroyed first.
  layoutPending_ = true;
  QMetaObject::invokeMethod(this, [this] { layoutIfNeeded(); }, Qt::QueuedConnection);
}

void Screen::layoutIfNeeded() {
  layoutPending_ = false;
  if (loaded_) viewDidLayoutSubviews();
}

bool Screen::paintsWindowBackground() const {
  return qobject_cast<Window*>(parentWidget()) && !testAttribute(Qt::WA_TranslucentBackground);
}

bool Screen::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) {
    // Opaque, Qt paints nothing of what this screen covers once any
    // cross-dissolve is over (a widget with an effect never counts as opaque).
    setAttribute(Qt::WA_OpaquePaintEvent, paintsWindowBackground());
  }
  return QWidget::event(event);
}

void Screen::paintEvent(QPaintEvent* event) {
  if (!paintsWindowBackground()) return;
  // Looked up on every paint, so it follows light and dark. Whatever the
  // asset holds, a covering screen is opaque.
  QColor color = Bundle::color(QStringLiteral("Background")).value_or(QColor(0xF4, 0xF6, 0xFA));
  color.setAlpha(255);
  QPainter painter(this);
  painter.fillRect(event->rect(), color);
}

void Screen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Before loading, the hook could reach for widgets that do not exist yet.
  if (loaded_) viewDidLayoutSubviews();
}

void Screen::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) touchesBegan();
  QWidget::mousePressEvent(event);
}
