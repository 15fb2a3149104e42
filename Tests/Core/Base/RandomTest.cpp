#include "Core/Base/Random.h"

#include <gtest/gtest.h>

#include <cstdint>

using math::Random;
using math::RandomRange;

namespace
{

// Hash results worked out from the 32-bit algorithm, as exact floats.
struct Known
{
    uint32_t seed;
    float value;
};
const Known kKnown[] = {
    {1, 0x1.058db2p-3f},           // hash 0x20B1B623
    {2, 0x1.c72af6p-2f},           // hash 0x71CABD6F
    {3, 0x1.9ed502p-5f},           // hash 0x0CF6A810
    {7, 0x1.281e04p-6f},           // hash 0x04A0780E
    {0xFFFFFFFFu, 0x1.88cf92p-1f}, // hash 0xC467C93F
    {12345391, 0.0f},              // the seed cancels the mask: hash 0
    {26244664, 1.0f},              // hash 0xFFFFFFA2 rounds up to 1
};

} // namespace

TEST(RandomTest, KnownSeedsGiveTheirValuesEveryTime)
{
    for (const Known& k : kKnown)
    {
        EXPECT_EQ(Random(k.seed), k.value) << "seed " << k.seed;
        EXPECT_EQ(Random(k.seed), k.value) << "seed " << k.seed << ", second call";
    }
}

TEST(RandomTest, SeedZeroContinuesFromTheLastSeedUsed)
{
    Random(1);
    const float second = Random(0);
    const float third = Random(0);
    EXPECT_EQ(second, Random(2));
    EXPECT_EQ(third, Random(3));
    EXPECT_NE(second, third);

    Random(6);
    const float seventh = Random();
    EXPECT_EQ(seventh, Random(7));
}

TEST(RandomTest, RangeScalesTheUnitValue)
{
    EXPECT_FLOAT_EQ(RandomRange(10, 20, 2), 10 + 0x1.c72af6p-2f * 10);
    EXPECT_FLOAT_EQ(RandomRange(20, 10, 2), 20 - 0x1.c72af6p-2f * 10);
    EXPECT_EQ(RandomRange(-1, 5, 12345391), -1.0f);
    EXPECT_EQ(RandomRange(-1, 5, 26244664), 5.0f);
}
