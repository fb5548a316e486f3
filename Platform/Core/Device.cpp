#include "Core/Device.h"

#include <QVersionNumber>

namespace {
Device::Idiom currentIdiom = Device::Idiom::Phone;
QString currentVersion = QStringLiteral("17.0");
}  // namespace

Device::Idiom Device::idiom() { return currentIdiom; }

void Device::setIdiom(Idiom idiom) { currentIdiom = idiom; }

void Device::configureFromArguments(const QStringList& arguments) {
  for (const QString& arg : arguments) {
    if (arg == "--tablet" || arg == "--idiom=tablet") currentIdiom = Idiom::Tablet;
    else if (arg == "--phone" || arg == "--idiom=phone") currentIdiom = Idiom::Phone;
  }
}

QString Device::systemVersion() { return currentVersion; }

void Device::setSystemVersion(const QString& version) { currentVersion = version; }

bool Device::systemVersionAtLeast(int major, int minor) {
  return QVersionNumber::fromString(currentVersion) >= QVersionNumber(major, minor);
}

QSize Device::screenSize() { return currentIdiom == Idiom::Phone ? QSize(390, 844) : QSize(1180, 820); }
