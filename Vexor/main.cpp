#include <QApplication>

#include "AppDelegate.h"
#include "Core/Application.h"
#include "Core/Device.h"
#include "Shell/Storyboards.h"

int main(int argc, char* argv[]) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vexor"));
  QApplication::setDesktopFileName(QStringLiteral("vexor"));
  Device::configureFromArguments(QApplication::arguments());
  registerStoryboards();
  AppDelegate delegate;
  Application::shared().setDelegate(&delegate);
  Application::shared().launch();
  return QApplication::exec();
}
