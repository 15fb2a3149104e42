#include "Core/Render/DX9/FramePacer.h"

namespace render
{

namespace
{

constexpr unsigned kUnknownRefreshRate = 60;

} // namespace

FramePacer::FramePacer(Clock clock, Sleep sleep) : mClock(std::move(clock)), mSleep(std::move(sleep))
{
}

void FramePacer::SetRefreshRate(unsigned hertz)
{
    mRefreshRate = hertz != 0 ? hertz : kUnknownRefreshRate;
}

void FramePacer::Pace()
{
    const uint64_t period = 1000000u / mRefreshRate;
    const uint64_t now = mClock();
    uint64_t start = now;
    if (mDeadline > now)
    {
        // Whole milliseconds: a sleep never runs past the deadline, and the
        // next period is counted from the deadline, not from the wake-up.
        const uint64_t wait = (mDeadline - now) / 1000;
        if (wait > 0)
        {
            mSleep(unsigned(wait));
        }
        start = mDeadline;
    }
    mDeadline = start + period;
}

} // namespace render
