/*
 * Turns counter readings into seconds between ticks. Reset must come before the first Tick, which
 * needs its frequency and starting count.
 */
#include "Core/App/Win32/TimerLocalWin32.h"

#include "Platform/Win32/Counter.h"

namespace app
{

void TimerLocalWin32::Reset()
{
    mFrequency = platform::CounterFrequency();
    mLastCount = platform::QueryCounter();
}

void TimerLocalWin32::Tick()
{
    uint64_t count = platform::QueryCounter();
    // The counts are subtracted as integers, before any rounding: 50000 counts at 10000000 a
    // second give 0.005.
    mElapsed = float(double(count - mLastCount) / double(mFrequency));
    mLastCount = count;
}

} // namespace app
