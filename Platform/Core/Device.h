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

  // The size the layout is drawn for (a phone's or a tablet's screen); a new
  // window opens at it where the desktop has room.
  static QSize designSize();
  // The smallest window the layout stays usable in; screens scroll below it.
  static QSize minimumSize();
  // The bounds of the app's main screen, which the app computes with: the key
  // window's current size, or the size a new window would open at while
  // there is none.
  static QSize screenSize();
};
