// The tip intent on the session bus, for the running app: a desktop
// assistant, or anyone with gdbus, asks for a tip and gets the handler's
// answer, as `vexor --tip` gives it on the command line.
//
//   gdbus call --session --dest app.vexor.Vexor --object-path /app/vexor/Vexor/Tips
//     --method app.vexor.Vexor.Tips.HandleTips
//   (4, 'success', '<a tip>')
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include "DailyTools/TipsIntentResponse.h"

class TipsIntentBus : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "app.vexor.Vexor.Tips")
  Q_CLASSINFO("D-Bus Introspection",
              "  <interface name=\"app.vexor.Vexor.Tips\">\n"
              "    <method name=\"HandleTips\">\n"
              "      <arg name=\"code\" type=\"i\" direction=\"out\"/>\n"
              "      <arg name=\"codeName\" type=\"s\" direction=\"out\"/>\n"
              "      <arg name=\"randomTip\" type=\"s\" direction=\"out\"/>\n"
              "    </method>\n"
              "  </interface>\n")
 public:
  static QString serviceName();  // the bundle identifier
  static QString objectPath();   // "/app/vexor/Vexor/Tips"
  static QString interfaceName();

  // The handler's answer to a new TipsIntent.
  static TipsIntentResponse answer();

  explicit TipsIntentBus(QObject* parent = nullptr);

  // Offers the interface under serviceName(). False when there is no bus or
  // the name is taken; the app runs on without it.
  bool offer(QDBusConnection connection = QDBusConnection::sessionBus());

 public slots:
  // The response code, its name and the tip; an answer without a tip gives "".
  Q_SCRIPTABLE int HandleTips(QString& codeName, QString& randomTip);
};
