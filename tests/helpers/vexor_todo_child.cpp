// The app as the tests that end it or start it twice run it: main's own
// sequence (the single-instance claim, the termination handling, the
// launch), then one item typed into the to-do screen's field and entered,
// as a user would. It prints "ready" once the item is in the list, and
// "launched again: <arguments>" for each later start it is handed.
//
//   vexor_todo_child --add TEXT [--quit-event | --exit-loop] [app options]
//
// --quit-event: once ready, the Quit event a session manager sends at the
//               end of the session.
// --exit-loop:  once ready, the event loop simply ends.
// The settings must hold a plan, so the launch opens the home tab bar.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <cstdio>

#include "AppDelegate.h"
#include "Core/Application.h"
#include "Core/Clock.h"
#include "Core/Device.h"
#include "Screens/TabBarScreen.h"
#include "Screens/Window.h"
#include "Shell/Storyboards.h"

namespace {

constexpr int kToDoTab = 3;

void say(const QString& line) {
  std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
  std::fflush(stdout);
}

[[noreturn]] void fail(const char* why) {
  std::fprintf(stderr, "vexor_todo_child: %s\n", why);
  std::exit(3);
}

QString optionValue(const QStringList& arguments, const QString& option) {
  const qsizetype at = arguments.indexOf(option);
  return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

void typeToDo(AppDelegate& delegate, const QString& text) {
  auto* home = qobject_cast<TabBarScreen*>(delegate.window()->rootScreen());
  if (!home) fail("the launch did not open the home tab bar; store a plan first");
  home->setSelectedIndex(kToDoTab);
  QCoreApplication::processEvents();
  Screen* todo = home->selectedScreen();
  auto* field = todo ? todo->findChild<QLineEdit*>(QStringLiteral("addItemField")) : nullptr;
  if (!field) fail("the to-do tab has no entry field");
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
  if (!field->text().isEmpty()) fail("the entry field kept its text: the item was not added");
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vexor"));
  QApplication::setDesktopFileName(QStringLiteral("vexor"));
  if (const std::optional<int> status = Application::shared().claimSingleInstance(QApplication::arguments()))
    return *status;
  Application::shared().handleTermination();
  Device::configureFromArguments(QApplication::arguments());
  registerStoryboards();
  AppDelegate delegate;
  Application::shared().setDelegate(&delegate);
  Application::shared().launch();

  const QStringList arguments = QApplication::arguments();
  QObject::connect(&Application::shared(), &Application::launchedAgain, [](const QStringList& handed) {
    say(QStringLiteral("launched again: ") + handed.join(QLatin1Char(' ')));
  });
  typeToDo(delegate, optionValue(arguments, QStringLiteral("--add")));
  say(QStringLiteral("ready"));
  if (arguments.contains(QStringLiteral("--quit-event")))
    Clock::instance().async(nullptr, [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); });
  if (arguments.contains(QStringLiteral("--exit-loop")))
    Clock::instance().async(nullptr, [] { QCoreApplication::exit(0); });
  return QApplication::exec();
}
