/*
 * Paints the background, the app's icon and its name, and puts them on screen before
 * showAndPaint() returns, without waiting for the main loop.
 */
#include "LaunchScreen.h"

#include <QApplication>
#include <QPainter>

#include "Bundle.h"
#include "Device.h"

LaunchScreen::LaunchScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("launchScreen"));
  setWindowTitle(Bundle::displayName());
  setWindowIcon(Bundle::icon(QStringLiteral("AppIcon")));
  resize(Device::screenSize());
}

void LaunchScreen::showAndPaint() {
  show();
  // Lets the window system's events through while clicks and keys stay queued; repaint() then
  // paints immediately instead of scheduling it.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LaunchScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), Bundle::color(QStringLiteral("Background")).value_or(QColor(0xF4, 0xF6, 0xFA)));
  const int side = std::min(width(), height()) / 3;
  // Raised by a quarter of its side to leave room for the name: at 390 by 844 the side is 130 and
  // the top is 357 - 32 = 325.
  const QRect iconRect((width() - side) / 2, (height() - side) / 2 - side / 4, side, side);
  p.drawPixmap(iconRect, Bundle::image(QStringLiteral("AppIcon"), iconRect.size()));
  QFont font = p.font();
  font.setPointSizeF(font.pointSizeF() * 2);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Bundle::color(QStringLiteral("TextColor")).value_or(Qt::black));
  p.drawText(QRect(0, iconRect.bottom() + 16, width(), 60), Qt::AlignHCenter | Qt::AlignTop, Bundle::displayName());
}
