/*
 * Checks that a tint is packed as its byte in green and 255 minus that byte in blue: 0.5 gives
 * 0x7F and 0x80, and NaN counts as 0.
 */
#include "Core/Render/Color.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Color, TintTravelsInGreenWithItsComplementInBlue)
{
    struct Case
    {
        float mTint;
        uint32_t mSpecular;
    };
    const Case cases[] = {
        {0.0f, 0x000000FFu},
        {1.0f, 0x0000FF00u},
        {0.5f, 0x00007F80u},
        // Out of range: clamped, not wrapped.
        {1.004f, 0x0000FF00u},
        {-0.25f, 0x000000FFu},
        {std::numeric_limits<float>::quiet_NaN(), 0x000000FFu},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(render::TintToSpecular(c.mTint), c.mSpecular) << c.mTint;
    }
}
