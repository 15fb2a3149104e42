#include "Platform/Win32/Video.h"

#include "Platform/Win32/Debug.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace platform
{

namespace
{

// SDL falls back to drivers that draw nowhere when no display answers; a
// window there would run unseen for ever. Only a user who asks for one by
// name gets it.
bool IsInvisibleDriver(const char* driver)
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || (asked != nullptr && asked[0] != '\0'))
    {
        return false;
    }
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

bool sRefused = false;

} // namespace

bool StartVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        return true;
    }
    if (sRefused)
    {
        return false;
    }
    // Closing the last window ends the window task, not the process through
    // SDL's quit event; a click that activates the window still counts.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        DebugOutput(std::string("Video is not available: ") + SDL_GetError() + "\n");
        return false;
    }
    if (IsInvisibleDriver(SDL_GetCurrentVideoDriver()))
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        sRefused = true;
        DebugOutput("no display: set DISPLAY or run under a display server\n");
        return false;
    }
    return true;
}

} // namespace platform
