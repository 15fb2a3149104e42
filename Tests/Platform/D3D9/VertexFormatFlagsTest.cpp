/*
 * Decodes packed vertex format flags into a layout and checks stride, offsets and texture
 * coordinate sizes. One test uses a table of fixed layouts and malformed flags; the other builds
 * flags with the helper functions and decodes them again.
 */
#include "Platform/D3D9/VertexFormatFlags.h"

#include <gtest/gtest.h>

using platform::VertexAttributeUsage;

TEST(VertexFormatFlags, DecodesLayouts)
{
    struct Case
    {
        uint32_t flags;
        bool valid;
        unsigned stride;
        std::vector<unsigned> offsets;
    };
    // Offsets are running sums of attribute sizes. In the first row xyzw takes 16 bytes, the two
    // colours 4 each and uv 8, giving 0, 16, 20, 24 and a stride of 32. In the fifth, 12 + 4 + 16
    // bytes also make 32.
    const Case cases[] = {
        {0x41C2, true, 32, {0, 16, 20, 24}},                       // xyzw, diffuse, specular, uv
        {0x0042, true, 16, {0, 12}},                               // xyz, diffuse
        {0x4102, true, 24, {0, 16}},                               // xyzw, uv
        {0x0052, true, 28, {0, 12, 24}},                           // xyz, normal, diffuse
        {0x0202 | (3u << 16) | (2u << 18), true, 32, {0, 12, 16}}, // 1 and 4 components
        {0x0004, false, 0, {}},
        {0x0902, false, 0, {}},              // nine sets
        {0x0002 | (1u << 16), false, 0, {}}, // size bits without a set
    };
    for (const Case& c : cases)
    {
        platform::VertexLayout layout;
        ASSERT_EQ(platform::DecodeVertexFormatFlags(c.flags, &layout), c.valid) << c.flags;
        if (!c.valid)
        {
            // After a refused decode the layout is not looked at.
            continue;
        }
        EXPECT_EQ(layout.mStride, c.stride) << c.flags;
        ASSERT_EQ(layout.mAttributes.size(), c.offsets.size()) << c.flags;
        for (size_t i = 0; i < c.offsets.size(); ++i)
        {
            EXPECT_EQ(layout.mAttributes[i].mOffset, c.offsets[i]) << c.flags;
        }
    }
}

TEST(VertexFormatFlags, TexCoordSizeBitsRoundTrip)
{
    for (unsigned set = 0; set < platform::kMaxTexCoordSets; ++set)
    {
        for (unsigned components = 1; components <= 4; ++components)
        {
            // The count is set + 1, which makes the set under test the last attribute, so back()
            // finds it whatever sizes the earlier sets have.
            const uint32_t flags = platform::kVertexPositionXYZ |
                                   platform::VertexTexCountFlags(set + 1) |
                                   platform::VertexTexSizeFlags(set, components);
            platform::VertexLayout layout;
            ASSERT_TRUE(platform::DecodeVertexFormatFlags(flags, &layout));
            const platform::VertexAttribute& last = layout.mAttributes.back();
            EXPECT_EQ(last.mUsage, VertexAttributeUsage::TexCoord);
            EXPECT_EQ(last.mUsageIndex, set);
            EXPECT_EQ(last.mComponents, components);
        }
    }
}
