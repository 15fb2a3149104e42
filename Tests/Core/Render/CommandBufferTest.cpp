/*
 * Checks how the byte buffer grows, seeks and reads back values, and how float colours pack into
 * ARGB words. Reads and writes share one position, so a test has to seek to the start before it
 * reads what it wrote.
 */
#include "Core/Render/CommandBuffer.h"
#include "Core/Render/Color.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CommandBuffer, GrowsByHalfOrToTheRequestAndNeverShrinks)
{
    render::CommandBuffer buffer;
    struct Step
    {
        int write;
        int size;
    };
    // Sizes after each write: the first write gives request + 1024, later ones
    // grow by half unless the request is larger.
    const Step steps[] = {{4, 1028}, {1024, 1028}, {4, 1542}, {4000, 6056}, {1, 6056}};
    // The second write ends exactly at 1028, so nothing grows. The third grows to 1028 * 1.5 =
    // 1542. The fourth must reach 1032 + 4000 = 5032, more than 2313, so the size becomes 5032 +
    // 1024.
    for (const Step& step : steps)
    {
        std::vector<uint8_t> bytes(size_t(step.write), 7);
        EXPECT_EQ(buffer.Write(bytes.data(), step.write), step.write);
        EXPECT_EQ(buffer.GetSize(), step.size);
    }
    buffer.Resize(10, true);
    EXPECT_EQ(buffer.GetSize(), 6056);
}

TEST(CommandBuffer, KeepsContentsWhenGrowingAndReadsWhatWasWritten)
{
    render::CommandBuffer buffer;
    ASSERT_TRUE(buffer.WriteValue(uint32_t(0xDEADBEEF)));
    // Far more than the first allocation holds, so the buffer must grow and carry the first four
    // bytes over.
    std::vector<uint8_t> filler(5000, 1);
    buffer.Write(filler.data(), int(filler.size()));
    const int end = buffer.GetPosition();
    EXPECT_EQ(buffer.Seek(0, 0), 0);
    uint32_t value = 0;
    ASSERT_TRUE(buffer.ReadValue(&value));
    EXPECT_EQ(value, 0xDEADBEEFu);
    EXPECT_EQ(buffer.Seek(end, 0), end);
    // The second argument picks the origin: 0 the start, 1 the current position, 2 the end.
    // Results are clamped to 0 and the size.
    EXPECT_EQ(buffer.Seek(-4, 1), end - 4);
    EXPECT_EQ(buffer.Seek(100, 2), buffer.GetSize());
    EXPECT_TRUE(buffer.IsEof());
    EXPECT_FALSE(buffer.ReadValue(&value));
    EXPECT_EQ(buffer.Seek(-100000, 1), 0);
}

TEST(CommandBuffer, PointersKeepTheirFullWidth)
{
    render::CommandBuffer buffer;
    int object = 0;
    ASSERT_TRUE(buffer.WritePointer(&object));
    // Cutting the pointer to 32 bits would lose its upper half on a 64-bit build.
    EXPECT_EQ(buffer.GetPosition(), int(sizeof(void*)));
    buffer.Seek(0, 0);
    int* read = nullptr;
    ASSERT_TRUE(buffer.ReadPointer(&read));
    EXPECT_EQ(read, &object);
}

TEST(Color, PacksAndUnpacksArgb)
{
    struct Case
    {
        render::Color color;
        uint32_t argb;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, 0xFFFF0000u},
        {{0, 1, 0, 0.5f}, 0x7F00FF00u},
        {{0.2f, 0.4f, 0.6f, 0.8f}, 0xCC336699u},
        {{1.004f, -0.5f, 2.0f, 1.0f}, 0xFFFF00FFu}, // out of range: clamped, not wrapped
    };
    for (const Case& c : cases)
    {
        // Channels are cut down, not rounded: 0.5 * 255 = 127.5 gives 0x7F.
        EXPECT_EQ(c.color.ToARGB(), c.argb);
    }
    const render::Color unpacked(0x80FF4000u);
    EXPECT_FLOAT_EQ(unpacked.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(unpacked.r, 1.0f);
    EXPECT_FLOAT_EQ(unpacked.g, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(unpacked.b, 0.0f);
}
