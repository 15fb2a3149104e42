/*
 * Checks a text that mixes runs of characters with small pictures, first as a list of chunks and
 * then as drawn quads. A picture is registered for a character with setImage, buildChunks cuts
 * mText at those characters, and draw lays the chunks out in one row centred on the transform's
 * origin. The chunks change only when buildChunks runs, so each test sets the text and the
 * pictures before calling it.
 */
#include "Src/ostrel/Content/AttributedString.h"

#include "Core/Render/BMFont.h"
#include "Core/Render/Texture.h"
#include "Tests/Helpers/Render/FontFiles.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Src/ostrel/Fakes/GameDataFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The chunks as "$" for a picture and the text of each run.
std::vector<std::wstring> Describe(const AttributedString& text)
{
    std::vector<std::wstring> chunks;
    for (const auto& chunk : text.mChunks)
    {
        // The cast tells text runs from the other chunks, which are taken to be pictures.
        if (auto* run = dynamic_cast<const AttributedStringChunk*>(chunk.get()))
        {
            chunks.push_back(L"'" + run->mText + L"'");
        }
        else
        {
            chunks.push_back(L"$");
        }
    }
    return chunks;
}

TEST(AttributedStringTest, CutsTheTextAtItsPictures)
{
    render::Image gold;
    const std::pair<std::wstring, std::vector<std::wstring>> cases[] = {
        {L"$25", {L"$", L"'25'"}},
        {L"25", {L"'25'"}},
        {L"$", {L"$", L"''"}},
        {L"", {L"''"}},
        {L"a$b$", {L"'a'", L"$", L"'b'", L"$", L"''"}},
        {L"$$#", {L"$", L"$", L"'#'"}},
    };
    // One object serves all the cases, so buildChunks must also replace the chunks of the case
    // before.
    AttributedString text;
    text.setImage(L'$', &gold);
    for (const auto& [written, chunks] : cases)
    {
        text.mText = written;
        // Text before a picture becomes a run only if there is some, but the rest after the last
        // picture is always added, even when empty. So "a$b$" ends in an empty run and "$$#" has
        // none between its pictures. The "#" stays text because no picture is registered for it.
        text.buildChunks();
        EXPECT_EQ(Describe(text), chunks) << testing::PrintToString(written);
    }
}

TEST(AttributedStringTest, ANullPictureLeavesTheCharacterText)
{
    AttributedString text;
    text.setImage(L'#', nullptr);
    text.mText = L"#5";
    text.buildChunks();
    EXPECT_EQ(Describe(text), (std::vector<std::wstring>{L"'#5'"}));
}

// A font whose digits advance 5 and are drawn right at the pen, and a 10 x 6
// gold icon.
class AttributedStringDrawTest : public test::GameDataTest
{
protected:
    void SetUp() override
    {
        test::GameDataTest::SetUp();
        test::FontDescription font;
        font.mSize = 6;
        font.mBase = 5;
        font.mLineHeight = 6;
        font.mScaleW = 32;
        font.mScaleH = 32;
        font.mPages = {"digits_0.tga"};
        font.mGlyphs = {{'2', 0, 0, 4, 6, 0, 0, 5, 0}, {'5', 8, 0, 4, 6, 0, 0, 5, 0}};
        const test::Picture page{32, 32, std::vector<uint32_t>(32 * 32, 0xFFFFFFFFu)};
        // The page and the font description must be on disk before Load is called.
        mData.Write("fonts/digits_0.tga", test::TgaFile(page, true));
        mData.Write("fonts/digits.fnt", test::FntFile(font));
        auto loaded = resource::ResourceManager::Instance()->Get<render::BMFont>(L"fonts/digits");
        loaded->SetRender(&mRig.mRender);
        ASSERT_EQ(loaded->Load(), PV_OK);
        mText.mFont = loaded;

        std::unique_ptr<render::Texture> texture;
        ASSERT_EQ(mRig.mRender.CreateTexture(&texture), PV_OK);
        ASSERT_EQ(texture->CreateDynamic(10, 6), PV_OK);
        // The test keeps the icon, and the string gets only a plain pointer to it.
        mGold = std::make_unique<render::Image>(std::move(texture));
        mText.setImage(L'$', mGold.get());
    }
    void TearDown() override
    {
        // Members live on after TearDown, so the chunks and the font handle are let go by hand
        // before the base fixture is taken down.
        mText.mChunks.clear();
        mText.mFont.Release();
        test::GameDataTest::TearDown();
    }

    AttributedString mText;
    std::unique_ptr<render::Image> mGold;
};

TEST_F(AttributedStringDrawTest, CentresTheRowOnTheOrigin)
{
    mText.mText = L"$25";
    mText.buildChunks();
    ASSERT_EQ(mText.mChunks.size(), 2u);
    // Chunk widths are measured before any scaling: the icon is 10 wide, and two digits advance 5
    // each.
    EXPECT_EQ(mText.mChunks[0]->mWidth, 10.0f);
    EXPECT_EQ(mText.mChunks[1]->mWidth, 10.0f);

    // The row is 20 wide at scale 1 and 40 at scale 2: it starts 10 or 20
    // left of x = 100. Left edges of the icon and the two digits, less the
    // half-pixel offset.
    struct Case
    {
        float mScale;
        float mLefts[3];
    };
    const Case cases[] = {{1.0f, {89.5f, 99.5f, 104.5f}}, {2.0f, {79.5f, 99.5f, 109.5f}}};
    for (const Case& drawn : cases)
    {
        math::Transform2D transform;
        if (drawn.mScale != 1.0f)
        {
            // Scaling comes before the translation. The other way round it would also scale the
            // (100, 50) that the row is centred on.
            transform.Scale(drawn.mScale, drawn.mScale);
        }
        transform.Translate(100, 50);
        Frame([&](render::Graphics& graphics) { mText.draw(&graphics, transform); });
        // Three quads of four vertices, in row order: the icon, then one for each digit.
        const auto vertices = Vertices2D(12);
        for (int quad = 0; quad < 3; ++quad)
        {
            // At scale 2 the edges are 100 - 20 = 80, then 80 + 20 = 100 after the icon and 100 +
            // 10 = 110 after the first digit, each less 0.5.
            EXPECT_FLOAT_EQ(vertices[size_t(quad * 4)].x, drawn.mLefts[quad])
                << "scale " << drawn.mScale << ", quad " << quad;
        }
        // The icon is centred vertically on y = 50.
        EXPECT_FLOAT_EQ(vertices[0].y, 50.0f - 3.0f * drawn.mScale - 0.5f);
        // The icon is 6 high, so it reaches 3 above and below at scale 1, and 6 at scale 2.
        EXPECT_FLOAT_EQ(vertices[2].y, 50.0f + 3.0f * drawn.mScale - 0.5f);
    }
}

} // namespace
