/*
 * Holds the layout idiom and the system version in two process-wide variables. The size and
 * version queries read them on each call, so a change shows from the next query on.
 */
#include "Core/Device.h"

#include <QVersionNumber>

#include "Screens/Window.h"
#include "Screens/WindowGeometry.h"

namespace {
Device::Idiom currentIdiom = Device::Idiom::Phone;
QString currentVersion = QStringLiteral("17.0");
}  // namespace

Device::Idiom Device::idiom() { return currentIdiom; }

void Device::setIdiom(Idiom idiom) { currentIdiom = idiom; }

void Device::configureFromArguments(const QStringList& arguments) {
  // The last matching argument wins: "--tablet --phone" ends as phone. Others are passed over, and
  // with no match the idiom stays as it was.
  for (const QString& arg : arguments) {
    if (arg == "--tablet" || arg == "--idiom=tablet") currentIdiom = Idiom::Tablet;
    else if (arg == "--phone" || arg == "--idiom=phone") currentIdiom = Idiom::Phone;
  }
}

QString Device::systemVersion() { return currentVersion; }

void Device::setSystemVersion(const QString& version) { currentVersion = version; }

bool Device::systemVersionAtLeast(int major, int minor) {
  // Compared number by number, not as text, so 9.0 ranks below 10.0.
  return QVersionNumber::fromString(currentVersion) >= QVersionNumber(major, minor);
}

QSize Device::designSize() { return currentIdiom == Idiom::Phone ? QSize(390, 844) : QSize(1180, 820); }

QSize Device::minimumSize() { return currentIdiom == Idiom::Phone ? QSize(320, 480) : QSize(700, 480); }

QSize Device::screenSize() {
  // The user sizes the window, so the window is the phone's screen.
  if (const Window* key = Window::keyWindow()) return key->size();
  return WindowGeometry::initialGeometry().size();
}
