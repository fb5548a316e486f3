// The request to reload every home-screen widget's timeline. A desktop has
// no widget host of its own, so the request is counted here (tests read it)
// and announced on the session bus as the signal ReloadAllTimelines, with
// no arguments, of the interface interfaceName() at objectPath(), where a
// desktop widget can listen for it. Without a session bus only the count
// is kept; that is no error.
#pragma once

#include <QDBusConnection>
#include <QString>

namespace WidgetTimelines {

void reloadAllTimelines();
// The same, announced on the given connection.
void reloadAllTimelines(QDBusConnection connection);

// How many requests were made since the process started.
int reloadRequests();

QString objectPath();     // "/WidgetTimelines"
QString interfaceName();  // the bundle identifier and ".WidgetTimelines"
inline const char* const kReloadSignal = "ReloadAllTimelines";

}  // namespace WidgetTimelines
