// The app's quick actions: the four types the desktop entry declares, the
// home tab each opens on either layout, and the command-line option that
// carries one ("vexor --shortcut ToDoAction") from the desktop's launcher.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "Core/Device.h"

namespace QuickActions {

inline const QString kOption = QStringLiteral("--shortcut");

// A quick action as the desktop hands it over: only its type is looked at.
struct ShortcutItem {
  QString type;
};

// "MealPlanAction", "NotificationsAction", "ToDoAction", "TimerAction".
QStringList types();

// The tab of "homeVC" a type opens on a layout; none for a type outside
// the table (whole texts compared, case included).
std::optional<int> tab(const QString& type, Device::Idiom idiom);

// The quick action a command line (program excluded) asks for:
// "--shortcut TYPE" or "--shortcut=TYPE", the last one when given twice.
// Any type is handed on, so that one outside the table is refused where
// every quick action is answered. An option without a type asks for none;
// other options are for others to read.
std::optional<ShortcutItem> fromArguments(const QStringList& arguments);

}  // namespace QuickActions
