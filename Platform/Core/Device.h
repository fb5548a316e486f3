// The device the app presents itself as: a phone or a tablet layout, chosen
// at start, and the system version the app's version checks read.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class Device {
 public:
  enum class Idiom { Phone, Tablet };

  static Idiom idiom();
  static void setIdiom(Idiom idiom);
  static bool isPhone() { return idiom() == Idiom::Phone; }

  // "--tablet" or "--idiom=tablet" picks the tablet layout; phone otherwise.
  static void configureFromArguments(const QStringList& arguments);

  static QString systemVersion();
  static void setSystemVersion(const QString& version);
  // True when the system version is at least major.minor.
  static bool systemVersionAtLeast(int major, int minor = 0);

  // The size of the app's window, as a phone or tablet screen would be.
  static QSize screenSize();
};
