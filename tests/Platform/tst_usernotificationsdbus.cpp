// The desktop side of notifications, on a private session bus the test
// starts: what the centre hands a notification server (a fake one in this
// process, on a connection of its own), a click coming back to the delegate,
// the in-window notice when no server answers, and the machine's sleep and
// time-zone announcements heard from the system bus's services.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "Core/Application.h"
#include "Core/Clock.h"
#include "Desktop/DesktopNotifier.h"
#include "Desktop/PermissionPrompt.h"
#include "Desktop/SystemClockWatch.h"
#include "Desktop/UserNotificationCenter.h"
#include "Desktop/UserNotificationCenterDelegate.h"
#include "PrivateBus.h"
#include "TestEnvironment.h"

namespace {
// Hours of advance() would step through a million animation frames. The
// manual clock's sleep moves both clocks at once; advance(0) then fires what
// came due, each timer with the clock at its own due moment.
void pass(qint64 ms) {
  Clock::instance().sleep(int(ms));
  Clock::instance().advance(0);
}

// A connection to the private bus under a name of its own, closed with it.
class Connection {
 public:
  Connection(const QString& address, const QString& name)
      : name_(name), connection_(QDBusConnection::connectToBus(address, name)) {}
  ~Connection() { QDBusConnection::disconnectFromBus(name_); }
  QDBusConnection& operator*() { return connection_; }
  QDBusConnection* operator->() { return &connection_; }

 private:
  QString name_;
  QDBusConnection connection_;
};

struct NotifyCall {
  QString appName;
  uint replacesId;
  QString appIcon;
  QString summary;
  QString body;
  QStringList actions;
  QVariantMap hints;
  int expireTimeout;
};
}  // namespace

// What a notification server offers, as far as the app uses it.
class FakeNotificationServer : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
 public:
  QList<NotifyCall> calls;
  uint nextId = 41;

 public slots:
  uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout) {
    calls << NotifyCall{appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout};
    return ++nextId;
  }

 signals:
  void ActionInvoked(uint id, const QString& actionKey);
  void NotificationClosed(uint id, uint reason);
};

namespace {
struct RecordingDelegate : UserNotificationCenterDelegate {
  QList<NotificationResponse> responses;
  int completions = 0;
  void didReceiveResponse(UserNotificationCenter&, const NotificationResponse& response,
                          std::function<void()> completion) override {
    responses << response;
    completion();
    ++completions;
  }
};

NotificationRequest meal(const QString& body, NotificationContent::Sound sound) {
  NotificationRequest request;
  request.identifier = "SecondMeal";
  request.content = {"Meal <time>", body, sound, 2};
  request.trigger = DailyTrigger(15, 0);
  return request;
}
}  // namespace

class TestUserNotificationsDBus : public QObject {
  Q_OBJECT
  std::unique_ptr<TestEnvironment> env;
  std::unique_ptr<PrivateBus> bus;

  // A centre on connection, already allowed to notify, with one request at 15:00.
  std::unique_ptr<UserNotificationCenter> allowedCenter(QDBusConnection connection) {
    auto center = std::make_unique<UserNotificationCenter>(env->dataDir() + "/notifications.json",
                                                           std::make_unique<WallClockWatch>(),
                                                           std::make_unique<DesktopNotifier>(connection));
    center->requestAuthorization(allNotificationOptions(), [](bool, const Error&) {});
    center->visiblePrompt()->answer(PermissionPrompt::Answer::Allow);
    TestEnvironment::advance(0);
    return center;
  }
  void requireBus() {
    if (bus->address().isEmpty()) QSKIP("dbus-daemon (package dbus) is not installed; the bus cannot be tested");
  }

 private slots:
  void init() {
    env = std::make_unique<TestEnvironment>();  // Thursday 14:00
    bus = std::make_unique<PrivateBus>();
    QGuiApplication::setDesktopFileName("vexor");
  }
  void cleanup() {
    bus.reset();
    env.reset();
  }

  void theServerGetsTheNotification_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("sentBody");
    QTest::addColumn<NotificationContent::Sound>("sound");
    QTest::newRow("plain, with sound") << "Time for your second meal"
                                       << "Time for your second meal" << NotificationContent::Sound::Default;
    // The body may be read as markup; the title never is.
    QTest::newRow("markup, silent") << R"(Eat <b>now</b> & "smile" <a href="x">)"
                                    << "Eat &lt;b&gt;now&lt;/b&gt; &amp; &quot;smile&quot; &lt;a href=&quot;x&quot;&gt;"
                                    << NotificationContent::Sound::None;
  }
  void theServerGetsTheNotification() {
    requireBus();
    QFETCH(QString, body);
    QFETCH(QString, sentBody);
    QFETCH(NotificationContent::Sound, sound);
    Connection serverSide(bus->address(), "notify-server");
    FakeNotificationServer server;
    QVERIFY(serverSide->registerObject(DesktopNotifier::path, &server, QDBusConnection::ExportAllContents));
    QVERIFY(serverSide->registerService(DesktopNotifier::service));
    Connection appSide(bus->address(), "notify-app");
    auto center = allowedCenter(*appSide);
    int inWindow = 0;
    connect(center.get(), &UserNotificationCenter::noticeInWindow, this, [&] { ++inWindow; });
    center->addRequest(meal(body, sound));
    pass(60 * 60 * 1000);
    QTRY_COMPARE(server.calls.size(), 1);
    const NotifyCall& call = server.calls[0];
    QCOMPARE(call.appName, QString("Vexor"));
    QCOMPARE(call.replacesId, 0u);
    QCOMPARE(call.appIcon, QString("vexor"));
    QCOMPARE(call.summary, QString("Meal <time>"));
    QCOMPARE(call.body, sentBody);
    QVERIFY(call.actions.size() == 2 && call.actions[0] == "default");
    QCOMPARE(call.hints.value("desktop-entry").toString(), QString("vexor"));
    if (sound == NotificationContent::Sound::Default) {
      QVERIFY(call.hints.contains("sound-name"));
      QVERIFY(!call.hints.contains("suppress-sound"));
    } else {
      QCOMPARE(call.hints.value("suppress-sound").toBool(), true);
    }
    QCOMPARE(call.expireTimeout, -1);
    QCOMPARE(Application::shared().iconBadgeNumber(), 2);
    QCOMPARE(inWindow, 0);
  }

  void aClickReachesTheDelegate() {
    requireBus();
    Connection serverSide(bus->address(), "notify-server");
    FakeNotificationServer server;
    QVERIFY(serverSide->registerObject(DesktopNotifier::path, &server, QDBusConnection::ExportAllContents));
    QVERIFY(serverSide->registerService(DesktopNotifier::service));
    Connection appSide(bus->address(), "notify-app");
    auto center = allowedCenter(*appSide);
    RecordingDelegate delegate;
    center->setDelegate(&delegate);
    center->addRequest(meal("Time for your second meal", NotificationContent::Sound::Default));
    pass(49 * 60 * 60 * 1000);  // today's and the next two days'
    QTRY_COMPARE(server.calls.size(), 3);
    const uint first = server.nextId - 2;
    const uint second = server.nextId - 1;
    const uint third = server.nextId;
    // Another action, a notice that is not ours and a closed notice are not
    // responses. The server's replies and signals reach the app in the order
    // sent, so the ids are known by the time the clicks arrive.
    emit server.ActionInvoked(second, "snooze");
    emit server.ActionInvoked(7, "default");
    emit server.NotificationClosed(first, 2);
    emit server.ActionInvoked(first, "default");
    emit server.ActionInvoked(second, "default");
    // The last click comes after all the others: when it has arrived, so have they.
    emit server.ActionInvoked(third, "default");
    QTRY_COMPARE(delegate.responses.size(), 2);
    QCOMPARE(delegate.responses[0].notification.identifier(), QString("SecondMeal"));
    QCOMPARE(delegate.responses[0].actionIdentifier, QString("default"));
    QCOMPARE(delegate.responses[0].notification.date, QDateTime(QDate(2024, 3, 15), QTime(15, 0)));
    QCOMPARE(delegate.responses[1].notification.date, QDateTime(QDate(2024, 3, 16), QTime(15, 0)));
    QCOMPARE(delegate.completions, 2);
  }

  // Without a server, what would have been shown comes back for the window.
  void noServerGivesAnInWindowNotice_data() {
    QTest::addColumn<bool>("busRuns");
    QTest::newRow("a bus without a server") << true;
    QTest::newRow("no bus") << false;
  }
  void noServerGivesAnInWindowNotice() {
    QFETCH(bool, busRuns);
    if (busRuns) requireBus();
    Connection appSide(busRuns ? bus->address() : "unix:path=/nonexistent/vexor-test-bus", "notify-app");
    QCOMPARE(appSide->isConnected(), busRuns);
    auto center = allowedCenter(*appSide);
    RecordingDelegate delegate;
    center->setDelegate(&delegate);
    QList<DeliveredNotification> notices;
    connect(center.get(), &UserNotificationCenter::noticeInWindow, this,
            [&](const DeliveredNotification& n) { notices << n; });
    center->addRequest(meal("Time for your second meal", NotificationContent::Sound::Default));
    pass(60 * 60 * 1000);
    QTRY_COMPARE(notices.size(), 1);
    QCOMPARE(notices[0].identifier(), QString("SecondMeal"));
    QCOMPARE(notices[0].request.content.body, QString("Time for your second meal"));
    center->respondToNotice(notices[0]);
    QCOMPARE(delegate.responses.size(), 1);
  }

  void sleepAndTimeZoneAnnouncementsAreHeard() {
    requireBus();
    Connection services(bus->address(), "system-services");
    QVERIFY(services->registerService("org.freedesktop.login1"));
    QVERIFY(services->registerService("org.freedesktop.timedate1"));
    Connection watcherSide(bus->address(), "system-watcher");
    SystemClockWatch watch(*watcherSide);
    QStringList heard;
    connect(&watch, &WallClockWatch::aboutToSleep, this, [&] { heard << "sleep"; });
    connect(&watch, &WallClockWatch::woke, this, [&] { heard << "woke"; });
    connect(&watch, &WallClockWatch::clockChanged, this, [&] { heard << "clock"; });
    auto sleeping = [&](bool starting) {
      QDBusMessage signal =
          QDBusMessage::createSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
      signal << starting;
      QVERIFY(services->send(signal));
    };
    sleeping(true);
    sleeping(false);
    QDBusMessage changed = QDBusMessage::createSignal("/org/freedesktop/timedate1", "org.freedesktop.DBus.Properties",
                                                      "PropertiesChanged");
    changed << QString("org.freedesktop.timedate1") << QVariantMap{{"Timezone", QString("Asia/Kolkata")}}
            << QStringList{};
    QVERIFY(services->send(changed));
    QTRY_COMPARE(heard, (QStringList{"sleep", "woke", "clock"}));
  }

  void noSystemBusIsNoError() {
    Connection none("unix:path=/nonexistent/vexor-test-bus", "system-none");
    SystemClockWatch watch(*none);
    // The kernel's announcement does not need a bus.
    QVERIFY(watch.watchesClockSet());
  }
};

QTEST_MAIN(TestUserNotificationsDBus)
#include "tst_usernotificationsdbus.moc"
