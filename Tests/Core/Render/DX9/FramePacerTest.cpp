#include "Core/Render/DX9/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{

// Frames that take the given work each (microseconds) on a clock that only
// the work and the pacer's sleeps move; the times at which each frame left
// the pacer.
std::vector<uint64_t> PresentTimes(unsigned refreshRate, const std::vector<uint64_t>& work)
{
    uint64_t clock = 1000000;
    render::FramePacer pacer([&clock] { return clock; },
                             [&clock](unsigned milliseconds) { clock += milliseconds * 1000u; });
    pacer.SetRefreshRate(refreshRate);
    std::vector<uint64_t> ends;
    for (uint64_t frame : work)
    {
        clock += frame;
        pacer.Pace();
        ends.push_back(clock);
    }
    return ends;
}

TEST(FramePacer, FramesComeNoFasterThanTheDisplayAndNoSlowerThanTheirWork)
{
    struct Case
    {
        const char* what;
        unsigned refreshRate;
        std::vector<uint64_t> work;
        uint64_t period;
    };
    const Case cases[] = {
        {"quick frames at 60 Hz", 60, std::vector<uint64_t>(30, 2000), 16666},
        {"an unknown rate paces at 60 Hz", 0, std::vector<uint64_t>(30, 500), 16666},
        {"quick frames at 144 Hz", 144, std::vector<uint64_t>(30, 1000), 6944},
        {"frames slower than the display", 60, std::vector<uint64_t>(10, 25000), 16666},
        {"one slow frame among quick ones", 60, {2000, 2000, 50000, 2000, 2000, 2000}, 16666},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<uint64_t> ends = PresentTimes(c.refreshRate, c.work);
        for (size_t i = 1; i < ends.size(); ++i)
        {
            const uint64_t gap = ends[i] - ends[i - 1];
            // Whole-millisecond sleeps may end up to a millisecond early, but
            // never more, and the next period starts from the deadline.
            EXPECT_GE(gap + 1000, c.period) << "frame " << i;
            EXPECT_LE(gap, std::max(c.period, c.work[i]) + 1000) << "frame " << i;
        }
        // Over many quick frames the rate is the display's, within one frame.
        if (c.work.size() >= 30 && c.work.front() < c.period)
        {
            const uint64_t span = ends.back() - ends.front();
            EXPECT_NEAR(double(span), double(c.period) * double(ends.size() - 1), double(c.period));
        }
    }
}

} // namespace
