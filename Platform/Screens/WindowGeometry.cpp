#include "Screens/WindowGeometry.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "Core/Application.h"
#include "Core/Device.h"
#include "Core/NotificationCenter.h"

namespace {

QString layoutGroup() { return Device::isPhone() ? QStringLiteral("phone") : QStringLiteral("tablet"); }

// Asked of the native window each time: the desktop may frame a window
// after it is shown without moving it, and the widget's own frame geometry
// only catches up at its next move.
QMargins frameOf(const QWidget* window) {
  const QWindow* native = window->windowHandle();
  return native ? native->frameMargins() : QMargins();
}

QRect outerOf(const QWidget* window) { return window->geometry().marginsAdded(frameOf(window)); }

// Before a window is shown the desktop has not said how wide its frame is;
// a window already on screen has the same frame.
QMargins expectedFrame() {
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !w->isMinimized() && !frameOf(w).isNull()) return frameOf(w);
  return {};
}

// A new window opens on the screen the user is working on.
QScreen* targetScreen() {
  if (QScreen* under = QGuiApplication::screenAt(QCursor::pos())) return under;
  return QGuiApplication::primaryScreen();
}

QList<QRect> availableAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
  return areas;
}

struct Remembered {
  QByteArray state;
  QRect geometry;
};

// What the file holds for the current layout, when it still fits a screen.
std::optional<Remembered> remembered() {
  QSettings file(WindowGeometry::filePath(), QSettings::IniFormat);
  file.beginGroup(layoutGroup());
  const QByteArray state = file.value(QStringLiteral("state")).toByteArray();
  const QRect frame = file.value(QStringLiteral("frame")).toRect();
  const QRect geometry = file.value(QStringLiteral("geometry")).toRect();
  if (state.isEmpty() || !frame.isValid() || !geometry.isValid()) return std::nullopt;
  if (!WindowGeometry::fitsInside(frame, availableAreas())) return std::nullopt;
  return Remembered{state, geometry};
}

}  // namespace

QRect WindowGeometry::fit(const QSize& design, const QRect& available, const QMargins& frame) {
  const QRect room = available.marginsRemoved(frame);
  const QSize size = design.boundedTo(room.size()).expandedTo(QSize(1, 1));
  QRect outer(QPoint(), size.grownBy(frame));
  outer.moveCenter(available.center());
  return outer.marginsRemoved(frame);
}

QSize WindowGeometry::minimumFor(const QSize& minimum, const QRect& available, const QMargins& frame) {
  return minimum.boundedTo(available.marginsRemoved(frame).size()).expandedTo(QSize(1, 1));
}

bool WindowGeometry::fitsInside(const QRect& frame, const QList<QRect>& areas) {
  for (const QRect& area : areas)
    if (area.contains(frame)) return true;
  return false;
}

QString WindowGeometry::filePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Vexor/window.conf");
}

QRect WindowGeometry::initialGeometry() {
  if (const auto last = remembered()) return last->geometry;
  const QScreen* screen = targetScreen();
  if (!screen) return QRect(QPoint(), Device::designSize());
  return fit(Device::designSize(), screen->availableGeometry(), expectedFrame());
}

void WindowGeometry::remember(const QWidget* window) {
  QSettings file(filePath(), QSettings::IniFormat);
  file.beginGroup(layoutGroup());
  file.setValue(QStringLiteral("state"), window->saveGeometry());
  file.setValue(QStringLiteral("frame"), outerOf(window));
  file.setValue(QStringLiteral("geometry"), window->geometry());
  file.endGroup();
  file.sync();
}

bool WindowGeometry::restore(QWidget* window) {
  const auto last = remembered();
  return last && window->restoreGeometry(last->state);
}

void WindowGeometry::manage(QWidget* window) {
  auto* manager = new WindowGeometry(window);
  const QScreen* screen = targetScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(), Device::designSize());
  const QMargins frame = expectedFrame();
  manager->checkedFrame_ = frame;
  window->setMinimumSize(minimumFor(Device::minimumSize(), available, frame));
  if (!restore(window)) window->setGeometry(fit(Device::designSize(), available, frame));
}

void WindowGeometry::takeOver(QWidget* window, const QWidget* previous) {
  // Both windows have the same frame, so the same inner rectangle puts the
  // new one exactly where the old one is.
  constexpr Qt::WindowStates enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
  const Qt::WindowStates state = previous->windowState() & enlarged;
  const QRect normal = state ? previous->normalGeometry() : previous->geometry();
  window->setMinimumSize(previous->minimumSize());
  if (normal.isValid()) window->setGeometry(normal);
  if (state) window->setWindowState(state);
}

WindowGeometry::WindowGeometry(QWidget* window) : QObject(window), window_(window) {
  window->installEventFilter(this);
  // Every way the app ends passes through the background, so this is the
  // last moment the window's place is known for sure.
  NotificationCenter::defaultCenter().addObserver(Application::didEnterBackgroundNotification, this, [this] {
    if (window_ && shown_ && window_->isVisible()) remember(window_);
  });
}

bool WindowGeometry::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::Show:
      shown_ = true;
      keepOnScreen();
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint:
    case QEvent::WindowActivate:
      // The desktop may frame the window only after it is shown, by its
      // first paint or activation at the latest. The user's own moves leave
      // the frame as it is and are not second-guessed.
      if (shown_ && frameOf(window_) != checkedFrame_) keepOnScreen();
      break;
    case QEvent::Hide:
      if (shown_) remember(window_);
      break;
    default:
      break;
  }
  return false;
}

void WindowGeometry::keepOnScreen() {
  const QMargins frame = frameOf(window_);
  checkedFrame_ = frame;
  const QScreen* screen = window_->screen();
  if (!screen || (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) return;
  const QRect available = screen->availableGeometry();
  window_->setMinimumSize(minimumFor(Device::minimumSize(), available, frame));
  if (!available.contains(outerOf(window_))) window_->setGeometry(fit(window_->size(), available, frame));
}
