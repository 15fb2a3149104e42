#pragma once

namespace app
{

// The process entry: builds the argument list and the application, prepares
// the platform and runs the main loop. Returns the process exit status.
int WinMain(int argc, const char* const* argv);

} // namespace app
