/*
 * Paints a single still frame, an icon centred on a plain colour; both are fetched once in the
 * constructor, so painting needs no lookups.
 */
#include "Screens/LaunchScreen.h"

#include <QApplication>
#include <QPainter>

#include "Core/Bundle.h"
#include "Core/Device.h"
#include "Screens/WindowGeometry.h"

LaunchScreen::LaunchScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("launchScreen"));
  setWindowTitle(Bundle::displayName());
  setGeometry(WindowGeometry::initialGeometry());
  // A third of the shorter side: a 390 by 844 window gives a 130 pixel icon.
  const int side = std::min(width(), height()) / 3;
  icon_ = Bundle::image(QStringLiteral("AppIcon"), QSize(side, side));
  background_ = Bundle::color(QStringLiteral("Background")).value_or(QColor(0xF4, 0xF6, 0xFA));
}

void LaunchScreen::showAndPaint() {
  show();
  // Deliver the expose and paint now: the main thread is about to block.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LaunchScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), background_);
  // On a high-density display the pixmap has more pixels than it covers, so centring uses its
  // device-independent size.
  const QSize side = icon_.deviceIndependentSize().toSize();
  p.drawPixmap(QPoint((width() - side.width()) / 2, (height() - side.height()) / 2), icon_);
}
