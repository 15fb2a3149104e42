/*
 * Checks a button's hover test, its hover animation and its placement on the screen. onMouseMove
 * only records whether the point is inside mRect, update then moves mHoverScale towards its limit,
 * and draw combines that scale with the window scale it is given.
 */
#include "Src/ostrel/Content/OstrelButtonFrame.h"

#include "Tests/Src/ostrel/Fakes/GameDataFixture.h"
#include "Tests/Src/ostrel/Fakes/RecordingScreenRect.h"

#include <gtest/gtest.h>

namespace
{

TEST(ButtonFrameTest, ShrinksWhileHoveredAndGrowsBackTwiceAsFast)
{
    OstrelButtonFrame button;
    button.mRect = {0, 0, 10, 10};
    struct Step
    {
        bool mHovered;
        float mDt;
        float mScale;
    };
    const Step steps[] = {
        {true, 0.1f, 0.95f},   {true, 0.1f, 0.9f},   {true, 0.1f, 0.9f},
        {false, 0.05f, 0.95f}, {false, 0.05f, 1.0f}, {false, 0.1f, 1.0f},
    };
    for (const Step& step : steps)
    {
        // The scale falls by 0.5 a second down to 0.9 and rises by 1 a second up to 1. So 0.1 s
        // takes off 0.05, and 0.05 s gives it back.
        button.onMouseMove(step.mHovered ? 5 : 50, 5);
        button.update(step.mDt);
        EXPECT_NEAR(button.mHoverScale, step.mScale, 1e-6f);
    }
}

TEST(ButtonFrameTest, HoverIsStrictOnEveryEdge)
{
    OstrelButtonFrame button;
    // Position and size, so the inside is 10 < x < 40 and 20 < y < 60.
    button.mRect = {10, 20, 30, 40};
    const struct
    {
        int mX;
        int mY;
        bool mHovered;
    } cases[] = {
        {11, 21, true},  {39, 59, true},  {10, 30, false}, {40, 30, false},
        {20, 20, false}, {20, 60, false}, {9, 30, false},
    };
    for (const auto& point : cases)
    {
        button.onMouseMove(point.mX, point.mY);
        EXPECT_EQ(button.mHovered, point.mHovered) << point.mX << ", " << point.mY;
    }
}

// Adds nothing to its base. It has its own name because googletest does not allow TEST and TEST_F
// in one suite.
class ButtonFrameDrawTest : public test::GameDataTest
{
};

TEST_F(ButtonFrameDrawTest, ScalesAboutItsCentreThenAboutTheScreenCentre)
{
    // The 64 x 32 picture centred on (132, 216), hover scale 0.5, window
    // scale 2 about the screen's centre.
    test::RecordingScreenRect screen;
    // Its centre is (-171 + 683, 384) = (512, 384), the pivot used below. Without a screen the
    // pivot is (0, 0).
    screen.mRect = {-171, 0, 1366, 768};
    struct Case
    {
        ScreenRectSource* mScreen;
        float mLeft;
        float mTop;
    };
    // Corner (-32, -16) x 0.5 = (-16, -8), then + (132, 216) - pivot, x 2,
    // + pivot, and the half-pixel offset.
    const Case cases[] = {
        {&screen, (-16 + 132 - 512) * 2 + 512 - 0.5f, (-8 + 216 - 384) * 2 + 384 - 0.5f},
        {nullptr, (-16 + 132) * 2 - 0.5f, (-8 + 216) * 2 - 0.5f},
    };
    for (const Case& drawn : cases)
    {
        OstrelButtonFrame button(drawn.mScreen);
        button.mImage = mImage.get();
        button.mRect = {100, 200, 64, 32};
        button.mHoverScale = 0.5f;
        button.mColor = render::Color(0.0f, 1.0f, 0.0f, 1.0f);
        Frame([&](render::Graphics& graphics) { button.draw(&graphics, 2.0f); });
        ASSERT_EQ(DrawCalls().size(), 1u);
        const auto quad = Vertices2D(4);
        EXPECT_FLOAT_EQ(quad[0].x, drawn.mLeft);
        EXPECT_FLOAT_EQ(quad[0].y, drawn.mTop);
        // 64 x 32 scaled by 0.5 and by 2.
        EXPECT_FLOAT_EQ(quad[2].x - quad[0].x, 64.0f);
        EXPECT_FLOAT_EQ(quad[2].y - quad[0].y, 32.0f);
        EXPECT_EQ(quad[0].diffuse, 0xFF00FF00u);
    }
    // Making the button and drawing it read the screen rectangle once in total.
    EXPECT_EQ(screen.mReads, 1);
}

} // namespace
