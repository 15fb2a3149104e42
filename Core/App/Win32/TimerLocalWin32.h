#pragma once

#include <cstdint>

namespace app
{

class TimerBase
{
public:
    virtual ~TimerBase() = default;
};

// Measures the time between ticks with the performance counter.
class TimerLocalWin32 : public TimerBase
{
public:
    // Reads the counter frequency and the current count.
    void Reset();
    // Stores the seconds since the previous tick (or the reset) in mElapsed.
    void Tick();
    float GetElapsed() const { return mElapsed; }

protected:
    uint64_t mFrequency = 1;
    uint64_t mLastCount = 0;
    float mElapsed = 0.0f;
};

} // namespace app
