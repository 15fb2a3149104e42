#include "Platform/Win32/Video.h"

#include "Platform/Win32/Debug.h"

#include <SDL.h>

namespace platform
{

bool StartVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        return true;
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
    return true;
}

} // namespace platform
