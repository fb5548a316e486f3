// The tip intent from the command line: `vexor --tip` prints the handler's
// answer, the response code's name and the tip ("success: <tip>"), and ends.
// It runs before main() makes its application object, with a
// QCoreApplication of its own: no window, no display and none of the user's
// settings are touched, so a desktop assistant can run it anywhere.
#pragma once

#include <optional>

namespace TipsCommand {

// True when the arguments hold "--tip".
bool isRequested(int argc, char* argv[]);

// Answers the request on the standard output; 0 for a success answer, 1
// for any other.
int run(int argc, char* argv[]);

// main()'s hook, before it makes its application object. With "--tip" it
// runs the command and gives its exit status; otherwise it gives none.
std::optional<int> handleCommandLine(int argc, char* argv[]);

// The running app answers the same request on the session bus
// (TipsIntentBus) once its event loop runs; without a bus it runs on as
// before.
void offerOnSessionBus();

}  // namespace TipsCommand
