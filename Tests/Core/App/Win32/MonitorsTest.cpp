/*
 * Checks the monitor list filled from simulated displays, and the reduction of a screen size to
 * its aspect ratio. The displays are set after the simulation is switched on, so no real screen is
 * involved.
 */
#include "Core/App/Win32/Monitors.h"
#include "Platform/Win32/Displays.h"
#include "Platform/Win32/Window.h"

#include <gtest/gtest.h>

namespace
{

TEST(Monitors, EnumerationCopiesEveryDisplay)
{
    platform::SetSimulatedWindows(true);
    // Each entry holds x, y, width and height, the same four for the work area, then the primary
    // flag.
    platform::SetSimulatedDisplays({{0, 0, 1920, 1080, 0, 32, 1920, 1048, true},
                                    {1920, -200, 1280, 1024, 1920, -200, 1280, 984, false}});
    app::MonitorList list;
    list.Add(app::MonitorInfo{}); // replaced, not appended to
    ASSERT_TRUE(app::EnumerateMonitors(list));
    ASSERT_EQ(list.GetCount(), 2);
    const app::MonitorInfo* second = list.GetMonitor(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->mX, 1920);
    EXPECT_EQ(second->mY, -200);
    EXPECT_EQ(second->mWorkHeight, 984);
    EXPECT_FALSE(second->mPrimary);
    EXPECT_TRUE(list.GetMonitor(0)->mPrimary);
    EXPECT_EQ(list.GetMonitor(0)->mWorkY, 32);
    EXPECT_EQ(list.GetMonitor(2), nullptr);
    EXPECT_EQ(list.GetMonitor(-1), nullptr);
    platform::SetSimulatedWindows(false);
}

TEST(Monitors, AspectRatioInLowestTerms)
{
    struct Case
    {
        int mWidth;
        int mHeight;
        app::IntPoint mRatio;
    };
    // Both sides are divided by their greatest common divisor: 1366 and 768 share 2, giving
    // 683:384. With height 0 the divisor is the width, so 640 x 0 gives 1:0; 0 x 0 has no divisor
    // and must stay 0:0.
    const Case cases[] = {{1366, 768, {683, 384}}, {1024, 768, {4, 3}},     {1920, 1080, {16, 9}},
                          {2560, 1080, {64, 27}},  {1365, 768, {455, 256}}, {7, 7, {1, 1}},
                          {640, 0, {1, 0}},        {0, 0, {0, 0}}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(app::ReduceAspectRatio(c.mWidth, c.mHeight), c.mRatio)
            << c.mWidth << "x" << c.mHeight;
    }
}

} // namespace
