#include <QApplication>
#include <cstring>

#include "AppDelegate.h"
#include "Core/Application.h"
#include "Core/Bundle.h"
#include "Core/Console.h"
#include "Core/Device.h"
#include "DailyTools/TipsCommand.h"
#include "Shell/Storyboards.h"

int main(int argc, char* argv[]) {
  // Before any window or setting: "--version" and "--tip" are answered and end here.
  for (int i = 1; i < argc; ++i) {
    if (argv[i] && std::strcmp(argv[i], "--version") == 0) {
      Console::print(Bundle::displayName() + QLatin1Char(' ') + Bundle::buildVersion());
      return 0;
    }
  }
  if (const std::optional<int> status = TipsCommand::handleCommandLine(argc, argv)) return *status;
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vexor"));
  QApplication::setDesktopFileName(QStringLiteral("vexor"));
  // A second start hands its command line to the running app and ends here.
  if (const std::optional<int> status = Application::shared().claimSingleInstance(QApplication::arguments()))
    return *status;
  Application::shared().handleTermination();
  TipsCommand::offerOnSessionBus();
  Device::configureFromArguments(QApplication::arguments());
  registerStoryboards();
  AppDelegate delegate;
  Application::shared().setDelegate(&delegate);
  // Started at login while reminders wait: no window until the user asks for it.
  Application::shared().launch(QApplication::arguments().contains(QStringLiteral("--background")));
  return QApplication::exec();
}
