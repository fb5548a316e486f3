/*
 * A fixed table ties each action type to its tab on either layout, and both types and tab read it.
 * fromArguments only extracts a type and never consults the table, so its result still has to go
 * through tab, which answers nullopt for an unknown one.
 */
#include "QuickActions.h"

#include <array>

namespace QuickActions {

namespace {

struct Entry {
  const char* type;
  int phoneTab;
  int tabletTab;
};

// The tablet shows the meal calendar and the reminders side by side in one
// tab, so both of their actions open it.
constexpr std::array<Entry, 4> kTable{{
    {"MealPlanAction", 0, 1},
    {"NotificationsAction", 1, 1},
    {"ToDoAction", 3, 3},
    {"TimerAction", 4, 4},
}};

}  // namespace

QStringList types() {
  QStringList out;
  for (const Entry& entry : kTable) out << QString::fromLatin1(entry.type);
  return out;
}

std::optional<int> tab(const QString& type, Device::Idiom idiom) {
  for (const Entry& entry : kTable)
    if (type == QLatin1String(entry.type)) return idiom == Device::Idiom::Phone ? entry.phoneTab : entry.tabletTab;
  return std::nullopt;
}

std::optional<ShortcutItem> fromArguments(const QStringList& arguments) {
  std::optional<ShortcutItem> found;
  const QString joined = kOption + QLatin1Char('=');
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    QString type;
    if (argument == kOption) {
      if (i + 1 >= arguments.size()) break;
      // The next word is consumed whatever it is: "--shortcut --shortcut" yields the type
      // "--shortcut".
      type = arguments.at(++i);
    } else if (argument.startsWith(joined)) {
      type = argument.mid(joined.size());
    } else {
      continue;
    }
    // "--shortcut=" lands here and leaves an earlier match standing.
    if (type.isEmpty()) continue;
    found = ShortcutItem{type};
  }
  return found;
}

}  // namespace QuickActions
