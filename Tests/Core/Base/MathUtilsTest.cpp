#include "Core/Base/MathUtils.h"

#include <gtest/gtest.h>

TEST(ApproachTest, StepsTowardTheTarget)
{
    struct Case
    {
        float value;
        float step;
        float target;
        float expected;
        bool reached;
    };
    const Case cases[] = {
        {0, 1, 0.5f, 0.5f, true},       // closer than a step: snaps
        {0, 0.5f, 0.5f, 0.5f, false},   // exactly a step away: arrives, reports next time
        {0.5f, 0.5f, 0.5f, 0.5f, true}, // already there
        {2, 0, 2, 2, true},
        {1, 0.25f, 0, 0.75f, false},   // downward
        {-1, 0.25f, 0, -0.75f, false}, // upward from below
        {3, 0, 5, 3, false},           // a zero step never arrives
    };
    for (const Case& c : cases)
    {
        float value = c.value;
        EXPECT_EQ(math::Approach(value, c.step, c.target), c.reached)
            << c.value << " by " << c.step << " toward " << c.target;
        EXPECT_EQ(value, c.expected);
    }
}

TEST(ApproachTest, ExactStepReportsArrivalOnTheNextCall)
{
    float value = 0;
    EXPECT_FALSE(math::Approach(value, 0.5f, 1));
    EXPECT_FALSE(math::Approach(value, 0.5f, 1));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(math::Approach(value, 0.5f, 1));
}
