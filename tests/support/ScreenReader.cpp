/*
 * Stands in for assistive technology by installing one process-wide QAccessible update handler and
 * switching the platform's accessibility on. Each event delivered to the handler first has its
 * object probed, then is appended to the current ScreenReader's heard list if one exists.
 */
#include "ScreenReader.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace {
ScreenReader* listening = nullptr;

// The answers are discarded: the calls are made to run the accessibility code behind the object,
// its direct children and its parent.
void probe(QAccessibleEvent* event) {
  QAccessibleInterface* object = event->accessibleInterface();
  if (!object || !object->isValid()) return;
  (void)object->text(QAccessible::Name);
  (void)object->text(QAccessible::Description);
  (void)object->role();
  (void)object->state();
  for (int i = 0; i < object->childCount(); ++i)
    if (QAccessibleInterface* child = object->child(i)) {
      (void)child->text(QAccessible::Name);
      (void)child->state();
    }
  if (QAccessibleInterface* parent = object->parent()) (void)parent->indexOfChild(object);
}

void record(QAccessibleEvent* event) {
  probe(event);
  if (!listening) return;
  QAccessibleInterface* object = event->accessibleInterface();
  listening->heard.append({event->type(), object ? object->role() : QAccessible::NoRole,
                           object ? object->text(QAccessible::Name) : QString(),
                           object ? object->text(QAccessible::Description) : QString()});
}
}  // namespace

ScreenReader::ScreenReader() {
  listening = this;
  QAccessible::installUpdateHandler(record);
  setActive(true);
}

ScreenReader::~ScreenReader() {
  // Only the recording ends here. The handler stays installed, so later events are still probed
  // but stored nowhere.
  listening = nullptr;
}

void ScreenReader::probeEveryEvent() {
  QAccessible::installUpdateHandler(record);
  setActive(true);
}

void ScreenReader::setActive(bool active) {
  if (QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration())
    if (QPlatformAccessibility* accessibility = integration->accessibility()) accessibility->setActive(active);
}
