/*
 * Answers the tip request in one of two ways: at once on the standard output, with an exit status,
 * or through an object offered on the session bus. Both end in TipsIntentBus::answer().
 */
#include "DailyTools/TipsCommand.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstring>

#include "Core/Console.h"
#include "DailyTools/TipsIntentBus.h"

namespace TipsCommand {

bool isRequested(int argc, char* argv[]) {
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::strcmp(argv[i], "--tip") == 0) return true;
  return false;
}

int run(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const TipsIntentResponse response = TipsIntentBus::answer();
  const QString name = tipsIntentResponseCodeName(response.code());
  const auto tip = response.randomTip();
  Console::print(tip ? name + QStringLiteral(": ") + *tip : name);
  return response.code() == TipsIntentResponseCode::Success ? 0 : 1;
}

std::optional<int> handleCommandLine(int argc, char* argv[]) {
  if (isRequested(argc, argv)) return run(argc, argv);
  return std::nullopt;
}

void offerOnSessionBus() {
  // Queued for the event loop, so it costs the launch nothing.
  QCoreApplication* app = QCoreApplication::instance();
  // The application object must already exist; it is both the call's context and the bus object's
  // parent, so it owns that object.
  QMetaObject::invokeMethod(
      app, [app] { (new TipsIntentBus(app))->offer(); }, Qt::QueuedConnection);
}

}  // namespace TipsCommand
