#include "Platform/Win32/Termination.h"

#include <csignal>

namespace platform
{

namespace
{

volatile std::sig_atomic_t sSignal = 0;

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only records the signal: anything more is not safe inside a handler.
// SA_RESETHAND puts the default action back, so a second signal ends the
// process.
void RecordSignal(int signal)
{
    sSignal = signal;
}

} // namespace

void InstallTerminationHandlers()
{
    struct sigaction action = {};
    action.sa_handler = RecordSignal;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
    {
        sigaction(signal, &action, nullptr);
    }
}

int TakeTerminationSignal()
{
    int signal = sSignal;
    if (signal != 0)
    {
        sSignal = 0;
    }
    return signal;
}

const char* TerminationSignalName(int signal)
{
    switch (signal)
    {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal";
    }
}

} // namespace platform
