// Where the app's window opens and how small it may get. A new window opens at
// the layout's design size where the screen's free area (less the desktop's
// panels) holds it, else at the largest size that fits, centred on that
// screen. Its size and place are remembered across launches, per layout, in a
// file of their own beside the settings, and restored only where they still
// fit the screens.
#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

class WindowGeometry : public QObject {
  Q_OBJECT
 public:
  // The window's own area (its frame left out) for a window of the design
  // size on a screen whose free area is available; frame is what the desktop
  // draws around the window. Each side keeps its design length where it fits.
  static QRect fit(const QSize& design, const QRect& available, const QMargins& frame = {});
  // The smallest size the user may give a window there: minimum, or less
  // where the free area is smaller still, so the whole window stays on it.
  static QSize minimumFor(const QSize& minimum, const QRect& available, const QMargins& frame = {});
  // Whether frame (a window's outer rectangle) lies wholly inside one of areas.
  static bool fitsInside(const QRect& frame, const QList<QRect>& areas);

  // Sizes and places a new top-level window of the current layout: where it
  // was last, when that still fits, else fitted to the screen. From then on
  // it keeps the window on its screen once the desktop's frame is known, and
  // remembers the geometry whenever the window hides or the app goes to the
  // background.
  static void manage(QWidget* window);
  // The geometry manage() would give a new window now (frame left out).
  static QRect initialGeometry();
  // Gives window, which replaces previous, previous's size, place and state.
  static void takeOver(QWidget* window, const QWidget* previous);

  // The file the geometry is remembered in: beside the settings domains, but
  // none of them, as it belongs to this desktop rather than to the app's state.
  static QString filePath();
  static void remember(const QWidget* window);
  // Applies the remembered geometry when it still fits the current screens.
  static bool restore(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit WindowGeometry(QWidget* window);
  void keepOnScreen();

  QPointer<QWidget> window_;
  QMargins checkedFrame_;
  bool shown_ = false;
};
