/*
 * Sends each notice as an asynchronous Notify call and ties the server's later signals back to it.
 * show() gives the notice its own handle at once, the reply brings the server's id, and shown_
 * maps that id to the handle until the server reports the notice closed. A failed call ends in
 * unavailable() and never enters the map.
 */
#include "Desktop/DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

#include "Core/Bundle.h"
#include "Core/Clock.h"

namespace {
// The key a server reports when the notice itself is clicked rather than a button on it.
const QString kDefaultAction = QStringLiteral("default");
}

DesktopNotifier::DesktopNotifier(QDBusConnection connection, QObject* parent)
    : QObject(parent), connection_(std::move(connection)) {
  const QString entry = QGuiApplication::desktopFileName();
  setApplication(Bundle::displayName(), entry, entry);
  if (!connection_.isConnected()) return;
  connection_.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                      SLOT(onActionInvoked(uint, QString)));
  connection_.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                      SLOT(onNotificationClosed(uint, uint)));
}

void DesktopNotifier::setApplication(const QString& name, const QString& iconName, const QString& desktopEntry) {
  appName_ = name;
  iconName_ = iconName;
  desktopEntry_ = desktopEntry;
}

DesktopNotifier::Handle DesktopNotifier::show(const Notice& notice) {
  const Handle handle = nextHandle_++;
  if (!connection_.isConnected()) {
    // Said on the next turn, as a server's answer would be.
    Clock::instance().async(this, [this, handle] { emit unavailable(handle); });
    return handle;
  }
  QVariantMap hints;
  if (!desktopEntry_.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), desktopEntry_);
  if (notice.sound)
    hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
  else
    hints.insert(QStringLiteral("suppress-sound"), true);
  QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
  // Order and types follow the Notify signature: the 0 replaces no earlier notice, the actions
  // list alternates key and label, and -1 leaves the expiry time to the server.
  call << appName_ << uint(0) << iconName_ << notice.title << notice.body.toHtmlEscaped()
       << QStringList{kDefaultAction, tr("Open")} << hints << qint32(-1);
  auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call, kReplyTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, handle](QDBusPendingCallWatcher* finished) { onReply(handle, finished); });
  return handle;
}

void DesktopNotifier::onReply(Handle handle, QDBusPendingCallWatcher* watcher) {
  watcher->deleteLater();
  const QDBusPendingReply<uint> reply = *watcher;
  // A call that ran past kReplyTimeoutMs arrives here as an error too.
  if (reply.isError()) {
    emit unavailable(handle);
    return;
  }
  shown_.insert(reply.value(), handle);
}

void DesktopNotifier::onActionInvoked(uint id, const QString& actionKey) {
  // The server tells every client of every notice; ours are those it numbered for us.
  const auto it = shown_.constFind(id);
  if (it == shown_.constEnd() || actionKey != kDefaultAction) return;
  // The entry stays in the map, since the close signal for this notice may still follow the click.
  emit activated(it.value());
}

void DesktopNotifier::onNotificationClosed(uint id, uint reason) {
  (void)reason;
  const auto it = shown_.constFind(id);
  if (it == shown_.constEnd()) return;
  // Copied out first, because erase() invalidates the iterator.
  const Handle handle = it.value();
  shown_.erase(it);
  emit closed(handle);
}
