/*
 * Keeps one flat list of observers for the whole process and calls those registered under the
 * posted name. Owners are held through QPointer, so a destroyed owner drops out by itself and its
 * entry is swept away at the next post or removal.
 */
#include "Core/NotificationCenter.h"

#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

void NotificationCenter::addObserver(const QString& name, QObject* owner, std::function<void()> handler) {
  if (!owner || !handler) return;
  observers_.push_back({name, owner, std::move(handler)});
}

void NotificationCenter::removeObserver(QObject* owner) {
  std::erase_if(observers_, [owner](const Observer& o) { return !o.owner || o.owner == owner; });
}

void NotificationCenter::post(const QString& name) {
  std::erase_if(observers_, [](const Observer& o) { return !o.owner; });
  // A handler may register or remove observers; work on the list as it was.
  const std::vector<Observer> snapshot = observers_;
  for (const Observer& o : snapshot) {
    // The owner is tested again because an earlier handler in this round may have destroyed it.
    if (o.name == name && o.owner) o.handler();
  }
}

int NotificationCenter::observerCount(const QString& name) const {
  return int(std::count_if(observers_.begin(), observers_.end(),
                           [&](const Observer& o) { return o.owner && o.name == name; }));
}
