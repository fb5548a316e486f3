// Shows notices through the desktop's notification server, the
// org.freedesktop.Notifications service on the session bus: the app's
// name, icon and desktop entry, a default action, and a body escaped since
// servers may read it as markup. A click on a shown notice comes back as
// activated(); a notice no server took (no bus, no server, an error or no
// answer in time) comes back as unavailable(), so it can be shown in the
// app's window instead.
#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

class DesktopNotifier : public QObject {
  Q_OBJECT
 public:
  struct Notice {
    QString title;
    QString body;
    bool sound = false;
  };
  using Handle = quint64;

  static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
  static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
  static inline const QString interface = QStringLiteral("org.freedesktop.Notifications");
  // How long a server may take to answer, or to be started by the bus.
  static constexpr int kReplyTimeoutMs = 10'000;

  explicit DesktopNotifier(QDBusConnection connection = QDBusConnection::sessionBus(), QObject* parent = nullptr);

  // The app as the server shows it; by default the bundle's display name, and
  // the desktop entry's name (QGuiApplication::desktopFileName()) as entry and icon.
  void setApplication(const QString& name, const QString& iconName, const QString& desktopEntry);

  // Hands notice to the server; the handle names it in the signals.
  Handle show(const Notice& notice);

 signals:
  void activated(DesktopNotifier::Handle handle);
  void unavailable(DesktopNotifier::Handle handle);
  // The server took it off the screen (expired, dismissed, or after a click).
  void closed(DesktopNotifier::Handle handle);

 private slots:
  void onActionInvoked(uint id, const QString& actionKey);
  void onNotificationClosed(uint id, uint reason);

 private:
  void onReply(Handle handle, QDBusPendingCallWatcher* watcher);

  QDBusConnection connection_;
  QString appName_;
  QString iconName_;
  QString desktopEntry_;
  Handle nextHandle_ = 1;
  // The server's ids of the notices it shows, with our handles.
  QHash<uint, Handle> shown_;
};
