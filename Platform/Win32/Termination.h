#pragma once

#include <functional>

namespace platform
{

// How the program learns that it has to end although nobody chose Quit: a
// termination signal (SIGTERM, SIGINT, SIGHUP) or the loss of the display
// connection.

// Installs the handlers of the termination signals. A handler only records
// the signal; the main loop asks TakeTerminationSignal and ends the program
// the ordinary way. A second signal of the same kind ends the process at
// once, in case that ordinary way hangs. Called once at start, before the
// video system starts, which then leaves these signals alone.
void InstallTerminationHandlers();
// The signal that arrived since the last call, 0 when none did.
int TakeTerminationSignal();
// "SIGTERM", "SIGINT", "SIGHUP", else "signal".
const char* TerminationSignalName(int signal);

// Runs when the connection to the display breaks, on whichever thread found
// out, just before the process ends with exit code kDisplayLostExitCode: the
// display is gone, so neither the windows nor the graphics device can be
// closed normally. What is stored on disk stays as it was; the single-
// instance claims are removed. The hook only writes the log line.
void SetDisplayLostHook(std::function<void()> hook);
constexpr int kDisplayLostExitCode = 1;

} // namespace platform
