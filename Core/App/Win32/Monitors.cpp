/*
 * Copies the platform's displays into a MonitorList and reduces a size to its aspect ratio.
 */
#include "Core/App/Win32/Monitors.h"

#include "Core/Base/Log.h"
#include "Platform/Win32/Displays.h"

#include <numeric>

namespace app
{

const MonitorInfo* MonitorList::GetMonitor(int index) const
{
    // Negative values are refused before the cast to an unsigned index, which would make them
    // huge.
    if (index < 0 || index >= GetCount())
    {
        return nullptr;
    }
    return &mMonitors[std::size_t(index)];
}

bool EnumerateMonitors(MonitorList& list)
{
    list.Clear();
    std::vector<platform::DisplayInfo> displays;
    bool complete = platform::EnumerateDisplays(displays);
    for (const platform::DisplayInfo& display : displays)
    {
        list.Add(MonitorInfo{display.mX, display.mY, display.mWidth, display.mHeight,
                             display.mWorkX, display.mWorkY, display.mWorkWidth,
                             display.mWorkHeight, display.mPrimary});
    }
    // The monitors read before the failure stay in the list, so a caller can still use them when
    // the result is false.
    if (!complete)
    {
        PV_LOG(L"Monitor list incomplete: %d monitors read\n") % list.GetCount();
    }
    return complete;
}

IntPoint ReduceAspectRatio(int width, int height)
{
    // The divisor of 1920 and 1080 is 120, giving 16 and 9. It is 0 only when both sizes are 0,
    // which must not reach the division.
    int divisor = std::gcd(width, height);
    if (divisor == 0)
    {
        return IntPoint{width, height};
    }
    return IntPoint{width / divisor, height / divisor};
}

} // namespace app
