/*
 * Checks how ComputeScreenLayout fits a 1024 x 768 design area, widened to at most 1366 units,
 * onto different displays. It takes the monitors, the window frame's size and the wish for a
 * window, and returns sizes, offsets, scales and bars. A table covers common displays, and single
 * tests cover window placement, the choice of monitor and the bars' coordinates.
 */
#include "Framework/ScreenLayout.h"

#include <gtest/gtest.h>

namespace
{

// A negative workHeight means that the work area is as high as the monitor. Monitors are primary
// unless a test changes that.
app::MonitorInfo Monitor(int width, int height, int workHeight = -1)
{
    app::MonitorInfo monitor;
    monitor.mWidth = monitor.mWorkWidth = width;
    monitor.mHeight = height;
    monitor.mWorkHeight = workHeight < 0 ? height : workHeight;
    monitor.mPrimary = true;
    return monitor;
}

// The frame's total width and height, added to the client size: 1366 x 768 becomes 1374 x 802
// outside.
const app::IntPoint kFrame{8, 34};

// One display and the layout expected for it. targetSize and targetScaleX are compared only when
// target is set, and sideBars only when barSize is above 0.
struct LayoutCase
{
    const char* name;
    int width;
    int height;
    bool windowed;
    bool target;
    app::IntPoint targetSize;
    int logicalWidth;
    // Half of what the logical width exceeds 1024 by, as a negative number: 1366 gives -171 and
    // 1365 gives -170.5.
    float originX;
    bool sideBars;
    float barSize; // width of side bars or height of top and bottom bars, 0 for none
    float targetScaleX;
};

class ScreenLayoutTable : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(ScreenLayoutTable, MapsCanvasOntoTheClient)
{
    const LayoutCase& c = GetParam();
    framework::ScreenLayout layout =
        framework::ComputeScreenLayout({Monitor(c.width, c.height)}, kFrame, c.windowed);
    EXPECT_EQ(layout.mUseTarget, c.target);
    if (c.target)
    {
        EXPECT_EQ(layout.mTargetSize, c.targetSize);
        EXPECT_FLOAT_EQ(layout.mTargetScaleX, c.targetScaleX);
    }
    EXPECT_EQ(layout.mLogicalWidth, c.logicalWidth);
    EXPECT_EQ(layout.mLogicalHeight, 768);
    EXPECT_FLOAT_EQ(layout.mOriginX, c.originX);
    EXPECT_EQ(layout.mBars, c.barSize > 0.0f);
    if (c.barSize > 0.0f)
    {
        EXPECT_EQ(layout.mSideBars, c.sideBars);
        EXPECT_FLOAT_EQ(c.sideBars ? layout.mBar1.width : layout.mBar1.height, c.barSize);
        // The second bar ends at the far edge of the client: 2560 - 320 puts it at x = 2240, and
        // 1024 - 32 at y = 992.
        EXPECT_FLOAT_EQ(c.sideBars ? layout.mBar2.x : layout.mBar2.y,
                        float(c.sideBars ? layout.mClientSize.x : layout.mClientSize.y) -
                            c.barSize);
    }

    // The middle of the window is always the middle of the design area.
    float x = (float(layout.mClientSize.x) / 2.0f + layout.mOffsetX) * layout.mScaleX;
    float y = (float(layout.mClientSize.y) / 2.0f + layout.mOffsetY) * layout.mScaleY;
    // For the 1366 wide window this is (683 - 171) * 1 = 512.
    EXPECT_NEAR(x, 512.0f, 1e-3f);
    EXPECT_NEAR(y, 384.0f, 1e-3f);
}

// At 1280 x 1024 the scale of 1.25 makes 768 rows into 960, leaving 64 for two bars of 32. At 2560
// x 1080 the picture is 1920 wide, leaving 640 for two side bars of 320.
INSTANTIATE_TEST_SUITE_P(
    Displays, ScreenLayoutTable,
    testing::Values(
        LayoutCase{"Windowed1366", 1920, 1080, true, false, {}, 1366, -171.0f, false, 0, 1},
        LayoutCase{"Full1366x768", 1366, 768, false, false, {}, 1366, -171.0f, false, 0, 1},
        LayoutCase{"Full1920x1080",
                   1920,
                   1080,
                   false,
                   true,
                   {1365, 768},
                   1365,
                   -170.5f,
                   false,
                   0,
                   1920.0f / 1365.0f},
        LayoutCase{
            "Full1280x1024", 1280, 1024, false, true, {1024, 768}, 1024, 0.0f, false, 32.0f, 1.25f},
        LayoutCase{"Full2560x1080",
                   2560,
                   1080,
                   false,
                   true,
                   {1366, 768},
                   1366,
                   -171.0f,
                   true,
                   320.0f,
                   1920.0f / 1366.0f},
        LayoutCase{"Full1024x768", 1024, 768, false, false, {}, 1024, 0.0f, false, 0, 1}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(ScreenLayout, WindowIsCentredInTheWorkArea)
{
    app::MonitorInfo monitor = Monitor(1920, 1080, 1040);
    monitor.mWorkY = 40;
    framework::ScreenLayout layout = framework::ComputeScreenLayout({monitor}, kFrame, true);
    EXPECT_TRUE(layout.mWindowed);
    EXPECT_EQ(layout.mClientSize, (app::IntPoint{1366, 768}));
    EXPECT_EQ(layout.mOuterSize, (app::IntPoint{1374, 802}));
    // This works out to x = 273 and y = 40 + 119 = 159. The work area's own top has to be added,
    // or the window would sit too high.
    EXPECT_EQ(layout.mPosition, (app::IntPoint{(1920 - 1374) / 2, 40 + (1040 - 802) / 2}));
    // 1:1 onto the window: the canvas's left edge is the window's left edge.
    EXPECT_FLOAT_EQ((0.0f + layout.mOffsetX) * layout.mScaleX, -171.0f);
}

TEST(ScreenLayout, WindowThatDoesNotFitGoesFullscreen)
{
    // The window needs 802 rows with its frame but the work area has 728, so the layout takes the
    // whole monitor although a window was asked for.
    framework::ScreenLayout layout =
        framework::ComputeScreenLayout({Monitor(1366, 768, 728)}, kFrame, true);
    EXPECT_FALSE(layout.mWindowed);
    EXPECT_TRUE(layout.mWindowedDidNotFit);
    EXPECT_EQ(layout.mClientSize, (app::IntPoint{1366, 768}));
}

TEST(ScreenLayout, PrimaryFlagChoosesTheMonitorAndMissingOnesFallBack)
{
    // The secondary monitor comes first in the list, so choosing by position instead of by flag
    // would give x = 0.
    app::MonitorInfo side = Monitor(800, 600);
    side.mPrimary = false;
    app::MonitorInfo main = Monitor(1280, 1024);
    main.mX = 800;
    framework::ScreenLayout layout = framework::ComputeScreenLayout({side, main}, kFrame, false);
    EXPECT_EQ(layout.mPosition, (app::IntPoint{800, 0}));

    // An empty list and a monitor of size 0 x 0 must both end in the 1366 x 768 fallback.
    for (const std::vector<app::MonitorInfo>& monitors :
         {std::vector<app::MonitorInfo>{}, std::vector<app::MonitorInfo>{Monitor(0, 0)}})
    {
        framework::ScreenLayout fallback = framework::ComputeScreenLayout(monitors, kFrame, false);
        EXPECT_TRUE(fallback.mFallbackMonitor);
        EXPECT_EQ(fallback.mClientSize, (app::IntPoint{1366, 768}));
    }
}

TEST(ScreenLayout, BarsWithoutTargetAreInCanvasUnits)
{
    // 1600 × 768 is wider than the canvas, not taller: bars drawn in canvas units.
    framework::ScreenLayout layout =
        framework::ComputeScreenLayout({Monitor(1600, 768)}, kFrame, false);
    // The height already matches, so nothing is scaled. 1600 - 1366 leaves 234, or 117 for each
    // bar, and the canvas spans -171 to 1195.
    ASSERT_FALSE(layout.mUseTarget);
    ASSERT_TRUE(layout.mSideBars);
    EXPECT_FLOAT_EQ(layout.mDrawBar1.x, -171.0f - layout.mBar1.width);
    EXPECT_FLOAT_EQ(layout.mDrawBar2.x, 1195.0f);
    // The back buffer transform maps the canvas's left edge to the bar's end.
    EXPECT_FLOAT_EQ(-171.0f * layout.mRenderScaleX + layout.mRenderOffsetX, layout.mBar1.width);
}

} // namespace
