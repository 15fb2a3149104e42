/*
 * Checks that three descriptions of a vertex agree: the static descriptor of each vertex struct,
 * the copy in the table looked up by id, and the layout that the device decodes from the format's
 * flags. The ids follow registration order, so a format added or moved changes the values expected
 * here.
 */
#include "Core/Render/VertexFormat.h"
#include "Platform/D3D9/VertexFormatFlags.h"

#include <gtest/gtest.h>

using render::VertexFormat;

TEST(VertexFormat, TheThreeFormatsInRegistrationOrder)
{
    struct Case
    {
        const VertexFormat& format;
        int id;
        int stride;
        uint32_t flags;
        int first;
        int overflow;
        int positionComponents;
        size_t elements;
        size_t texCoordSets;
    };
    // Strides are the sum of the fields: 16 bytes for a four-float position, 12 for three floats,
    // 4 for a packed colour and 8 for a texture coordinate pair. That gives 16 + 4 + 4 + 8 = 32,
    // 12 + 4 = 16 and 16 + 8 = 24.
    const Case cases[] = {
        {render::SVertex2D::GetFormat(), 0, 32, 0x41C2, 40960, 10240, 4, 4, 1},
        {render::SVertexGeom::GetFormat(), 1, 16, 0x0042, 5120, 1024, 3, 2, 0},
        {render::SVertexRT::GetFormat(), 2, 24, 0x4102, 0, 0, 4, 2, 1},
    };
    ASSERT_EQ(VertexFormat::GetFormatCount(), 3);
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.format.mId, c.id);
        EXPECT_EQ(c.format.mStride, c.stride);
        EXPECT_EQ(c.format.mDeclarationFlags, c.flags) << c.id;
        EXPECT_EQ(c.format.mFirstBufferCount, c.first);
        EXPECT_EQ(c.format.mOverflowBufferCount, c.overflow);
        EXPECT_EQ(c.format.mPositionName, "pos");
        EXPECT_EQ(c.format.mPositionComponents, c.positionComponents);
        EXPECT_EQ(c.format.mPositionOffset, 0);
        EXPECT_EQ(c.format.mElements.size(), c.elements);
        EXPECT_EQ(c.format.mTexCoordSets.size(), c.texCoordSets);
        // The table holds a copy of the static descriptor, and a creator.
        ASSERT_NE(VertexFormat::GetFormat(c.id), nullptr);
        EXPECT_EQ(VertexFormat::GetFormat(c.id)->mDeclarationFlags, c.flags);
        EXPECT_NE(VertexFormat::GetCreator(c.id), nullptr);
        // The device reads the same layout from the flags.
        platform::VertexLayout layout;
        ASSERT_TRUE(platform::DecodeVertexFormatFlags(c.flags, &layout));
        EXPECT_EQ(int(layout.mStride), c.stride);
        ASSERT_EQ(layout.mAttributes.size(), c.format.mElements.size());
        for (size_t i = 0; i < layout.mAttributes.size(); ++i)
        {
            EXPECT_EQ(int(layout.mAttributes[i].mOffset), c.format.mElements[i].mOffset);
        }
    }
    // Ids run from 0 to 2; one step past either end gives null and not a neighbouring entry.
    EXPECT_EQ(VertexFormat::GetFormat(3), nullptr);
    EXPECT_EQ(VertexFormat::GetFormat(-1), nullptr);
}

TEST(VertexFormat, ElementsOfTheSpriteVertex)
{
    const VertexFormat& format = render::SVertex2D::GetFormat();
    const render::VertexElement* uv = format.FindElement("tutv");
    ASSERT_NE(uv, nullptr);
    EXPECT_EQ(uv->mComponents, 2);
    EXPECT_EQ(uv->mOffset, 24);
    // The set list and the named element describe the same bytes, so their offsets must agree.
    EXPECT_EQ(format.mTexCoordSets[0].mOffset, 24);
    EXPECT_EQ(format.FindElement("spec")->mOffset, 20);
    EXPECT_EQ(format.FindElement("none"), nullptr);
}
