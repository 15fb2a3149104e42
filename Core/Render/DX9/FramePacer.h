#pragma once

#include <cstdint>
#include <functional>

namespace render
{

// Keeps a device that presents at once (no vertical synchronisation) from
// drawing more frames than the display shows: after each present it sleeps
// what is left of the display's frame period. A frame that took longer
// waits for nothing and starts the next period from its own end, so a slow
// frame is never made up for by rushing the ones after it. The time the
// frames measure between themselves stays the real time, sleep included.
class FramePacer
{
public:
    // Microseconds from any fixed point.
    using Clock = std::function<uint64_t()>;
    using Sleep = std::function<void(unsigned milliseconds)>;

    FramePacer(Clock clock, Sleep sleep);

    // Frames per second of the display; 0 (unknown) paces at 60.
    void SetRefreshRate(unsigned hertz);
    unsigned GetRefreshRate() const { return mRefreshRate; }
    // Called after each present.
    void Pace();

private:
    Clock mClock;
    Sleep mSleep;
    unsigned mRefreshRate = 60;
    uint64_t mDeadline = 0; // when the next frame may be presented; 0: no frame yet
};

} // namespace render
