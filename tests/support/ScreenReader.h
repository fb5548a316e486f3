// Turns the platform's accessibility on, as a screen reader's arrival does,
// and records what a screen reader would hear. QAccessible drops every
// event while accessibility is off, and on the offscreen platform no
// assistive technology ever turns it on.
#pragma once

#include <QAccessible>
#include <QList>
#include <QString>

class ScreenReader {
 public:
  struct Heard {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
    QString description;
  };

  ScreenReader();
  ~ScreenReader();
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  static void setActive(bool active);
  // Every test runs as with a screen reader present: accessibility on, and
  // each event's object asked for its name, description, role, state,
  // children and place in its parent, as a screen reader asks.
  static void probeEveryEvent();

  QList<Heard> heard;
};
