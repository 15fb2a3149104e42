// Ends the program when the connection to the X display breaks. Two ways
// find out: the X library's fatal-error handler, called on the thread whose
// X call failed, and a watching thread that waits on a copy of the
// connection's socket for the server to hang up, for the case where the
// graphics driver waits for ever on the dead connection instead of failing.

#include "Platform/Win32/Instance.h"
#include "Platform/Win32/Termination.h"
#include "Platform/Win32/Video.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace platform
{

namespace
{

// Never freed: the watching thread may still read it while the program's
// statics go at exit.
std::function<void()>& Hook()
{
    static auto* hook = new std::function<void()>;
    return *hook;
}

std::atomic<bool> sEnding{false};
bool sWatching = false;

[[noreturn]] void EndForLostDisplay()
{
    if (sEnding.exchange(true))
    {
        // The other finder is ending the process.
        for (;;)
        {
            pause();
        }
    }
    if (Hook())
    {
        Hook()();
    }
    RemoveInstanceClaimFiles();
    _exit(kDisplayLostExitCode);
}

// Must not return: the X library would end the process itself, running the
// exit handlers, which close windows and devices on the dead connection.
int OnFatalDisplayError(Display*)
{
    EndForLostDisplay();
}

// The copy of the socket keeps the connection open after the program closes
// its display, so that only the server can hang it up.
void WatchConnection(int socket)
{
    pollfd entry{socket, POLLRDHUP, 0};
    for (;;)
    {
        int ready = poll(&entry, 1, -1);
        if (ready < 0 && errno == EINTR)
        {
            continue;
        }
        if (ready < 0 || (entry.revents & POLLNVAL) != 0)
        {
            return;
        }
        if ((entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0)
        {
            EndForLostDisplay();
        }
    }
}

} // namespace

void SetDisplayLostHook(std::function<void()> hook)
{
    Hook() = std::move(hook);
}

void WatchDisplay(SDL_Window* window)
{
    if (sWatching)
    {
        return;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    {
        return;
    }
    Display* display = info.info.x11.display;
    int socket = fcntl(ConnectionNumber(display), F_DUPFD_CLOEXEC, 0);
    if (socket < 0)
    {
        return;
    }
    sWatching = true;
    XSetIOErrorHandler(OnFatalDisplayError);
    std::thread(WatchConnection, socket).detach();
}

} // namespace platform
