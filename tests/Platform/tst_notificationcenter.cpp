// Notifications by name: synchronous delivery in registration order, only
// to observers of that name, and none to an observer whose owner is gone.
#include <QtTest>

#include "Core/NotificationCenter.h"

// Each test builds its own center and owners on the spot, so no observer carries over. Handlers
// record into locals by reference, and the checks run right after post() returns, which works only
// because delivery is synchronous.
class TestNotificationCenter : public QObject {
  Q_OBJECT
 private slots:
  void deliversSynchronouslyInRegistrationOrder() {
    NotificationCenter center;
    QObject a, b;
    QStringList calls;
    // b registers before a although a is declared first, so the expected b, a can come only from
    // registration order.
    center.addObserver("Name", &b, [&] { calls << "b"; });
    center.addObserver("Name", &a, [&] { calls << "a"; });
    center.addObserver("Other", &a, [&] { calls << "other"; });
    center.post("Name");
    QCOMPARE(calls, (QStringList{"b", "a"}));
  }

  void observerGoesAwayWithItsOwner() {
    NotificationCenter center;
    int calls = 0;
    {
      QObject owner;
      center.addObserver("Name", &owner, [&] { ++calls; });
      center.post("Name");
    }
    center.post("Name");
    QCOMPARE(calls, 1);
    QCOMPARE(center.observerCount("Name"), 0);
  }

  void handlerMayDeleteAnotherObserverDuringPost() {
    NotificationCenter center;
    auto* first = new QObject;
    auto* second = new QObject;
    QStringList calls;
    center.addObserver("Name", first, [&] {
      calls << "first";
      // second is destroyed while post() is still delivering; its handler, next in line, must be
      // skipped, leaving calls at just "first".
      delete second;
    });
    center.addObserver("Name", second, [&] { calls << "second"; });
    center.post("Name");
    QCOMPARE(calls, QStringList{"first"});
    delete first;
  }
};

QTEST_MAIN(TestNotificationCenter)
#include "tst_notificationcenter.moc"
