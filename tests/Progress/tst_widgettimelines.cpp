// The widget-timeline reload request: counted every time, announced as a
// signal a listener on the same bus receives, and no error without a bus.
#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include "Desktop/WidgetTimelines.h"
#include "PrivateBus.h"

namespace {

class Listener : public QObject {
  Q_OBJECT
 signals:
  void heard();
 public slots:
  void reload() { emit heard(); }
};

}  // namespace

class TestWidgetTimelines : public QObject {
  Q_OBJECT
 private slots:
  void aListenerHearsEachRequest() {
    PrivateBus bus;
    if (bus.address().isEmpty()) QSKIP("dbus-daemon is not installed; the bus cannot be tested");
    QDBusConnection app = QDBusConnection::connectToBus(bus.address(), "widget-app");
    QDBusConnection widget = QDBusConnection::connectToBus(bus.address(), "widget-host");
    QVERIFY(app.isConnected() && widget.isConnected());
    Listener listener;
    QVERIFY(widget.connect(QString(), WidgetTimelines::objectPath(), WidgetTimelines::interfaceName(),
                           WidgetTimelines::kReloadSignal, &listener, SLOT(reload())));
    QSignalSpy heard(&listener, &Listener::heard);
    const int before = WidgetTimelines::reloadRequests();
    WidgetTimelines::reloadAllTimelines(app);
    WidgetTimelines::reloadAllTimelines(app);
    QCOMPARE(WidgetTimelines::reloadRequests() - before, 2);
    // The messages cross the daemon; wait for them to arrive, not for time.
    QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 2, 30'000);
  }

  void withoutABusTheRequestIsOnlyCounted() {
    QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "no-bus");
    QVERIFY(!none.isConnected());
    const int before = WidgetTimelines::reloadRequests();
    WidgetTimelines::reloadAllTimelines(none);
    QCOMPARE(WidgetTimelines::reloadRequests() - before, 1);
  }
};

QTEST_MAIN(TestWidgetTimelines)
#include "tst_widgettimelines.moc"
