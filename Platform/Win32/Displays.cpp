/*
 * Lists monitors from a replaceable in-memory list while windows are simulated, and otherwise from
 * SDL once video has started. Both paths append to the caller's vector without clearing it.
 */
#include "Platform/Win32/Displays.h"

#include "Platform/Win32/Video.h"
#include "Platform/Win32/Window.h"

#include <SDL.h>

namespace platform
{

namespace
{
std::vector<DisplayInfo>& SimulatedDisplays()
{
    static std::vector<DisplayInfo> displays{{0, 0, 1920, 1080, 0, 0, 1920, 1040, true}};
    return displays;
}
} // namespace

void SetSimulatedDisplays(std::vector<DisplayInfo> displays)
{
    SimulatedDisplays() = std::move(displays);
}

bool EnumerateDisplays(std::vector<DisplayInfo>& displays)
{
    if (IsSimulatedWindows())
    {
        displays.insert(displays.end(), SimulatedDisplays().begin(), SimulatedDisplays().end());
        return true;
    }
    // A failed video start becomes the same negative count that SDL returns on error, so one check
    // covers both.
    int count = StartVideo() ? SDL_GetNumVideoDisplays() : -1;
    if (count < 0)
    {
        return false;
    }
    for (int index = 0; index < count; ++index)
    {
        SDL_Rect bounds;
        SDL_Rect usable;
        if (SDL_GetDisplayBounds(index, &bounds) != 0 ||
            SDL_GetDisplayUsableBounds(index, &usable) != 0)
        {
            // Monitors appended before the failure stay in the vector, so false can come with a
            // partial list.
            return false;
        }
        // SDL lists the desktop's primary monitor first.
        displays.push_back(DisplayInfo{bounds.x, bounds.y, bounds.w, bounds.h, usable.x, usable.y,
                                       usable.w, usable.h, index == 0});
    }
    return true;
}

} // namespace platform
