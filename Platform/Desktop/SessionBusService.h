// Offers objects of the app on the user's session bus under a well-known
// name, so desktop tools (a voice assistant, gdbus) can call them and read
// their interfaces through introspection. The bus is optional: where there
// is none, nothing is offered and nothing fails.
#pragma once

#include <QDBusConnection>
#include <QString>

class QObject;

namespace SessionBusService {

// Registers object at path with its scriptable slots, signals and properties
// (Q_CLASSINFO "D-Bus Interface" names the interface, "D-Bus Introspection"
// may describe it), then claims serviceName for it. False, with nothing
// registered, when the connection is down or the path or the name is taken
// (another instance holds it). The object must outlive the registration or
// unregister itself; a destroyed object is dropped by the bus library.
bool exportObject(const QString& serviceName, const QString& path, QObject* object,
                  QDBusConnection connection = QDBusConnection::sessionBus());

}  // namespace SessionBusService
