#pragma once

#include <vector>

namespace platform
{

// One monitor of the desktop, in desktop pixels. The work area leaves out
// the panels and docks of the desktop.
struct DisplayInfo
{
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mWorkX = 0;
    int mWorkY = 0;
    int mWorkWidth = 0;
    int mWorkHeight = 0;
    bool mPrimary = false;
};

// Appends the monitors, primary first. Stops at a monitor whose information
// cannot be read and returns false then, as when the display cannot be
// reached at all.
bool EnumerateDisplays(std::vector<DisplayInfo>& displays);

// The monitors reported while windows are simulated (Window.h). By default
// one 1920 x 1080 primary monitor with a 40-pixel panel at the bottom.
void SetSimulatedDisplays(std::vector<DisplayInfo> displays);

} // namespace platform
