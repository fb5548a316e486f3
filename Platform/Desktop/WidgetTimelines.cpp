#include "Desktop/WidgetTimelines.h"

#include <QDBusMessage>

#include "Core/Bundle.h"

namespace {
int requests = 0;

// Asked once: where there is no session bus, every new attempt would try to
// start one (a child process), and the answer would be the same.
bool sessionBusAvailable() {
  static const bool available = QDBusConnection::sessionBus().isConnected();
  return available;
}
}  // namespace

QString WidgetTimelines::objectPath() { return QStringLiteral("/WidgetTimelines"); }

QString WidgetTimelines::interfaceName() { return Bundle::identifier() + QStringLiteral(".WidgetTimelines"); }

void WidgetTimelines::reloadAllTimelines() {
  if (!sessionBusAvailable()) {
    ++requests;
    return;
  }
  reloadAllTimelines(QDBusConnection::sessionBus());
}

void WidgetTimelines::reloadAllTimelines(QDBusConnection connection) {
  ++requests;
  if (!connection.isConnected()) return;
  connection.send(QDBusMessage::createSignal(objectPath(), interfaceName(), QString::fromLatin1(kReloadSignal)));
}

int WidgetTimelines::reloadRequests() { return requests; }
