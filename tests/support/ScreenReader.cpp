#include "ScreenReader.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace {
ScreenReader* listening = nullptr;

void record(QAccessibleEvent* event) {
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
  setActive(false);
  QAccessible::installUpdateHandler(nullptr);
  listening = nullptr;
}

void ScreenReader::setActive(bool active) {
  if (QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration())
    if (QPlatformAccessibility* accessibility = integration->accessibility()) accessibility->setActive(active);
}
