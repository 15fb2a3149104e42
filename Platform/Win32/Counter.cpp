/*
 * Counts nanoseconds on the monotonic clock, so a difference divided by the fixed frequency gives
 * seconds.
 */
#include "Platform/Win32/Counter.h"

#include <ctime>

namespace platform
{

uint64_t QueryCounter()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec);
}

uint64_t CounterFrequency()
{
    return 1000000000ull;
}

void SleepMilliseconds(unsigned milliseconds)
{
    timespec span{};
    span.tv_sec = milliseconds / 1000;
    span.tv_nsec = long(milliseconds % 1000) * 1000000L;
    // A signal leaves the unslept time in span, so the loop waits only the rest.
    while (nanosleep(&span, &span) != 0)
    {
    }
}

} // namespace platform
