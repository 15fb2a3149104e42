/*
 * Checks small numeric helpers against values worked out by hand.
 */
#include "Src/ostrel/Content/ContentMath.h"

#include <gtest/gtest.h>

namespace
{

TEST(ContentMathTest, HeadingsTurnAQuarterBack)
{
    const std::pair<float, float> cases[] = {{0, 270},  {45, 315},  {89, 359}, {90, 0},
                                             {180, 90}, {359, 269}, {-90, 180}};
    for (const auto& [angle, heading] : cases)
    {
        // The heading is the angle less 90, brought into 0 to 360: 89 gives -1, which becomes 359.
        EXPECT_FLOAT_EQ(toHeadingDegrees(angle), heading) << angle;
    }
}

TEST(ContentMathTest, BezierRunsFromTheFirstToTheLastPoint)
{
    const math::Point3 start{0, 0, 0};
    const math::Point3 control{10, 20, 0};
    const math::Point3 end{40, 0, 0};
    const std::pair<float, math::Point3> cases[] = {
        {0.0f, start}, {1.0f, end}, {0.5f, {15, 10, 0}}, {0.25f, {6.25f, 7.5f, 0}}};
    for (const auto& [t, point] : cases)
    {
        // At t = 0.25 the weights are 0.5625, 0.375 and 0.0625, so x is 3.75 + 2.5 = 6.25.
        const math::Point3 at = quadraticBezierPoint(start, control, end, t);
        EXPECT_FLOAT_EQ(at.x, point.x) << t;
        EXPECT_FLOAT_EQ(at.y, point.y) << t;
    }
}

TEST(ContentMathTest, SmallerAndNonNegative)
{
    EXPECT_EQ(minFloat(2, -3), -3.0f);
    EXPECT_EQ(minFloat(-3, 2), -3.0f);
    EXPECT_EQ(clampNonNegative(-0.5f), 0.0f);
    EXPECT_EQ(clampNonNegative(0.5f), 0.5f);
}

} // namespace
