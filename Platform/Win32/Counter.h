#pragma once

#include <cstdint>

namespace platform
{

// High-resolution monotonic counter and its ticks per second.
uint64_t QueryCounter();
uint64_t CounterFrequency();

// Suspends the calling thread.
void SleepMilliseconds(unsigned milliseconds);

} // namespace platform
