// App-wide notifications by name. Observers are called synchronously inside
// post(), in the order they registered, and go away with their owner object.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class NotificationCenter {
 public:
  static NotificationCenter& defaultCenter();

  void addObserver(const QString& name, QObject* owner, std::function<void()> handler);
  void removeObserver(QObject* owner);
  void post(const QString& name);
  int observerCount(const QString& name) const;

 private:
  struct Observer {
    QString name;
    QPointer<QObject> owner;
    std::function<void()> handler;
  };
  std::vector<Observer> observers_;
};
