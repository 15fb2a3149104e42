#pragma once

#include "Core/App/IntPoint.h"

#include <vector>

namespace app
{

// One monitor of the desktop and the part of it that windows may use.
struct MonitorInfo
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

class MonitorList
{
public:
    int GetCount() const { return int(mMonitors.size()); }
    // Null when index is out of range.
    const MonitorInfo* GetMonitor(int index) const;
    void Clear() { mMonitors.clear(); }
    void Add(const MonitorInfo& monitor) { mMonitors.push_back(monitor); }

private:
    std::vector<MonitorInfo> mMonitors;
};

// Replaces the list by the desktop's monitors. A monitor that cannot be read
// ends the list there and makes the result false.
bool EnumerateMonitors(MonitorList& list);

// The ratio width : height in lowest terms, (1366, 768) giving (683, 384).
// Both 0 give (0, 0).
IntPoint ReduceAspectRatio(int width, int height);

} // namespace app
