#include "Desktop/SessionBusService.h"

#include <QDBusConnectionInterface>
#include <QObject>

namespace SessionBusService {

bool exportObject(const QString& serviceName, const QString& path, QObject* object, QDBusConnection connection) {
  if (!object || !connection.isConnected()) return false;
  constexpr auto kExports = QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals |
                            QDBusConnection::ExportScriptableProperties;
  if (!connection.registerObject(path, object, kExports)) return false;
  // The path first: a caller who sees the name appear finds the object there.
  if (!connection.registerService(serviceName)) {
    connection.unregisterObject(path);
    return false;
  }
  return true;
}

}  // namespace SessionBusService
