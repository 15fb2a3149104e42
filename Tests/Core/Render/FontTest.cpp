/*
 * Tests bitmap fonts from file to vertices: loading a .fnt description with its page images,
 * laying out and measuring text, and drawing it. The fixture writes a small generated font into a
 * temporary folder, makes that folder the data root and loads the font through the resource
 * manager. Layout tests run a frame over the fake device and turn the recorded vertices back into
 * pen positions, which they compare with tables worked out by hand from the advances in TestFont.
 * Loading tests edit the same description text, write it out under another name and check whether
 * the font loads. TestFont's numbers are therefore shared by nearly all expectations: a changed
 * advance, kerning or offset moves them.
 */
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/Graphics.h"
#include "Tests/Core/Render/GraphicsFixture.h"
#include "Tests/Helpers/Render/FontFiles.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Helpers/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Size 5 (so a line advances 5), base line 4. Advances: a, b, c 5; W 10;
// space 3; ? 4; Z 5 on the second page. Every glyph is drawn 1 right and 2
// down of the pen. "ab" kerns by -2.
test::FontDescription TestFont()
{
    test::FontDescription font;
    font.mSize = 5;
    font.mBase = 4;
    font.mLineHeight = 6;
    font.mScaleW = 32;
    font.mScaleH = 32;
    font.mPages = {"test_0.tga", "test_1.tga"};
    // The arguments are the character, its x on the page, its width, its advance and its page. The
    // rest is fixed: row 0, 8 high, drawn 1 right and 2 down of the pen.
    auto glyph = [](unsigned id, int x, int width, int advance, unsigned page = 0)
    { return test::FontGlyph{id, x, 0, width, 8, 1, 2, advance, page}; };
    // The last glyph, 0x10061, has the low 16 bits 0x0061, which is 'a'. Its advance of 7 differs
    // from the 5 of 'a', so a loader that cut ids to 16 bits would show up in the widths.
    font.mGlyphs = {glyph('a', 0, 4, 5),    glyph('b', 8, 4, 5),     glyph('c', 16, 4, 5),
                    glyph('W', 0, 9, 10),   glyph(' ', 0, 0, 3),     glyph('?', 24, 3, 4),
                    glyph('Z', 0, 4, 5, 1), glyph(0x10061, 28, 4, 7)};
    font.mKernings = {{'a', 'b', -2}};
    return font;
}

class FontTest : public test::GraphicsTest
{
protected:
    void SetUp() override
    {
        test::GraphicsTest::SetUp();
        // Taken before SetRoot so that TearDown can put the working directory back.
        mPrevious = std::filesystem::current_path();
        ASSERT_EQ(file::FileManager::Instance()->SetRoot(
                      base::ToWideString(mDir.Folder(), base::StringEncoding::Utf8)),
                  PV_OK);
        // The page is 32 x 32 to match mScaleW and mScaleH of the description. Both page files
        // must exist before Load, since a font with a missing page file stays unloaded.
        const test::Picture page{32, 32, std::vector<uint32_t>(32 * 32, 0xFFFFFFFFu)};
        mDir.WriteFile("fonts/test_0.tga", test::TgaFile(page, true));
        mDir.WriteFile("fonts/test_1.tga", test::TgaFile(page, true));
        mDir.WriteFile("fonts/test.fnt", test::FntFile(TestFont()));
        mFont = Load(L"fonts/test");
        ASSERT_TRUE(mFont->IsLoaded());
    }
    void TearDown() override
    {
        // The handle is a member and would outlive this function, so it is released by hand before
        // DestroyAll takes down the singletons. The working directory goes back while mDir still
        // exists, because members are destroyed after TearDown.
        mFont.Release();
        std::filesystem::current_path(mPrevious);
        base::SingletoneBase::DestroyAll();
    }

    // Gets the font by its name without the .fnt extension, and gives it the renderer before
    // loading because its pages become textures. A failed load still returns a handle, so callers
    // check IsLoaded themselves.
    resource::ResourceHandle<render::BMFont> Load(const std::wstring& name)
    {
        auto font = resource::ResourceManager::Instance()->Get<render::BMFont>(name);
        font->SetRender(&mRig.mRender);
        font->Load();
        return font;
    }

    // Draws the text in the test font at the origin and returns where each
    // drawn glyph's pen position was.
    std::vector<math::Point3> DrawPens(const std::wstring& text, const render::TextFormat& format,
                                       float* width = nullptr, float* height = nullptr)
    {
        Frame(
            [&](render::Graphics& g)
            {
                g.mFont = mFont.Get();
                g.DrawText(text).Format(format).Size(width, height);
            });
        std::vector<math::Point3> pens;
        size_t quads = 0;
        for (const std::string& call : DrawCalls())
        {
            // The last number of a logged draw call is its primitive count, and stoi stops at the
            // closing bracket. Two triangles make a glyph, so "..., 0, 4)" stands for 2 quads.
            quads += size_t(std::stoi(call.substr(call.rfind(' ') + 1))) / 2;
        }
        // Assumes that text was all the frame drew and that its vertices fit the first buffer,
        // four to a glyph in drawing order.
        const auto vertices = Vertices2D(quads * 4);
        for (size_t quad = 0; quad < quads; ++quad)
        {
            const render::SVertex2D& corner = vertices[quad * 4];
            // Undoes the half-pixel shift and the glyph offset of (1, 2). A pen at (0, 0) gives
            // the corner (0.5, 1.5), and 0.5 + 0.5 - 1 is 0 again. This holds only for glyphs with
            // that offset and draws without a transform.
            pens.push_back({corner.x + 0.5f - 1.0f, corner.y + 0.5f - 2.0f, 0.0f});
        }
        return pens;
    }

    test::TempDir mDir;
    std::filesystem::path mPrevious;
    resource::ResourceHandle<render::BMFont> mFont;
};

// One text with its format and the layout expected from it. A wrap of 0 means no wrapping.
struct LayoutCase
{
    const char* mName;
    std::wstring mText;
    float mWrap;
    int mAlignment;
    float mIndent;
    // True makes the box as wide as the widest line, false as wide as the wrap width; right and
    // centre alignment and justification work within that box.
    bool mBoxFromLines;
    // One entry for each drawn glyph, line by line. Spaces draw nothing and have no entry.
    std::vector<std::pair<float, float>> mPens;
    float mWidth;
    float mHeight;
};

// Right alignment moves "abc" by 19 - 13 = 6 in the widest line, or 20 - 13 = 7 in the wrap width.
// Centring halves that room and half pixels go up: 0.5 becomes 1 and 3.5 becomes 4. Justifying
// gives the spare 1 to the space; "abca" has no space, so its spare 2 is shared by three gaps and
// the pens step by 17/3. With an indent of 4 the first line would need 4 + 19 = 23, so it already
// wraps after the first "ab".
TEST_F(FontTest, AlignsAndWrapsLines)
{
    // "ab ab abc" at 20 wraps after the second "ab" (19 wide: kerning counts
    // in the width, not in the pen positions); "abc" (13) goes to line 2.
    const LayoutCase cases[] = {
        {"left, no wrap",
         L"ab ab",
         0,
         render::kLineLeft,
         0,
         true,
         {{0, 0}, {5, 0}, {13, 0}, {18, 0}},
         19,
         5},
        {"left",
         L"ab ab abc",
         20,
         render::kLineLeft,
         0,
         true,
         {{0, 0}, {5, 0}, {13, 0}, {18, 0}, {0, 5}, {5, 5}, {10, 5}},
         19,
         10},
        {"right in the widest line",
         L"ab ab abc",
         20,
         render::kLineRight,
         0,
         true,
         {{0, 0}, {5, 0}, {13, 0}, {18, 0}, {6, 5}, {11, 5}, {16, 5}},
         19,
         10},
        {"right in the wrap width",
         L"ab ab abc",
         20,
         render::kLineRight,
         0,
         false,
         {{1, 0}, {6, 0}, {14, 0}, {19, 0}, {7, 5}, {12, 5}, {17, 5}},
         20,
         10},
        {"centre",
         L"ab ab abc",
         20,
         render::kLineCentre,
         0,
         false,
         {{1, 0}, {6, 0}, {14, 0}, {19, 0}, {4, 5}, {9, 5}, {14, 5}},
         20,
         10},
        {"justify stretches wrapped lines only",
         L"ab ab abc",
         20,
         render::kLineJustify,
         0,
         false,
         {{0, 0}, {5, 0}, {14, 0}, {19, 0}, {0, 5}, {5, 5}, {10, 5}},
         20,
         10},
        {"justify by characters",
         L"abcabc",
         20,
         render::kLineJustify,
         0,
         false,
         {{0, 0}, {17 / 3.0f, 0}, {34 / 3.0f, 0}, {17, 0}, {0, 5}, {5, 5}},
         20,
         10},
        {"line breaks are not stretched",
         L"ab a\nab ab abc",
         20,
         render::kLineJustify,
         0,
         false,
         {{0, 0}, {5, 0}, {13, 0}, {0, 5}, {5, 5}, {14, 5}, {19, 5}, {0, 10}, {5, 10}, {10, 10}},
         20,
         15},
        {"first-line indent",
         L"ab ab abc",
         20,
         render::kLineLeft,
         4,
         true,
         {{4, 0}, {9, 0}, {0, 5}, {5, 5}, {0, 10}, {5, 10}, {10, 10}},
         13,
         15},
        {"indent of every paragraph",
         L"a\na",
         0,
         render::kLineLeft,
         4,
         true,
         {{4, 0}, {4, 5}},
         9,
         10},
        {"a word wider than the wrap breaks inside",
         L"WWW",
         15,
         render::kLineLeft,
         0,
         true,
         {{0, 0}, {0, 5}, {0, 10}},
         10,
         15},
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        render::TextFormat format;
        format.mWrapWidth = c.mWrap;
        format.mLineAlignment = c.mAlignment;
        format.mFirstLineIndent = c.mIndent;
        format.mBoxFromLines = c.mBoxFromLines;
        // No expected size is negative, so a size that was never written fails the comparison
        // below.
        float width = -1;
        float height = -1;
        const std::vector<math::Point3> pens = DrawPens(c.mText, format, &width, &height);
        // Stops here on a wrong count, because the loop indexes both lists by the same i.
        ASSERT_EQ(pens.size(), c.mPens.size());
        for (size_t i = 0; i < pens.size(); ++i)
        {
            // The x positions get a tolerance because justified pens can be thirds of a pixel;
            // lines are whole steps of 5 apart.
            EXPECT_NEAR(pens[i].x, c.mPens[i].first, 1e-4f) << i;
            EXPECT_FLOAT_EQ(pens[i].y, c.mPens[i].second) << i;
        }
        EXPECT_FLOAT_EQ(width, c.mWidth);
        EXPECT_FLOAT_EQ(height, c.mHeight);
    }
}

// "ab" is 8 wide and fits in 10, while "ab ab" needs 19. The space at index 2 belongs to neither
// line: the first ends after two characters and the second starts at 3. The space at the break is
// not counted as an inner space, so justifying would not stretch it.
TEST_F(FontTest, TwoWordsWrappedAtTheFirstGiveTwoLines)
{
    render::TextFormat format;
    format.mWrapWidth = 10;
    render::TextLines lines;
    mFont->LayOut(L"ab ab", format, &lines);
    ASSERT_EQ(lines.Size(), 2u);
    EXPECT_EQ(lines[0].mFirst, 0);
    EXPECT_EQ(lines[0].mCount, 2);
    EXPECT_EQ(lines[0].mInnerSpaces, 0);
    EXPECT_TRUE(lines[0].mWrapped);
    EXPECT_FLOAT_EQ(lines[0].mWidth, 8);
    EXPECT_EQ(lines[1].mFirst, 3);
    EXPECT_EQ(lines[1].mCount, 2);
    EXPECT_FALSE(lines[1].mWrapped);
}

// A text with its expected size and number of drawn glyphs. A replacement of 0 means that missing
// characters are left out.
struct MeasureCase
{
    std::wstring mText;
    uint16_t mReplacement;
    float mWidth;
    float mHeight;
    size_t mGlyphs;
};

// Even the empty text is one line, 5 high. Without a replacement the missing character still parts
// 'a' from 'b', so the width is 5 + 5 = 10 and not the kerned 8; with '?' it is 5 + 4 + 5 = 14.
// The character above U+FFFF counts as one character however wchar_t stores it, so it gives a
// single '?' of width 4.
TEST_F(FontTest, MeasuresMissingCharactersBreaksAndEmptyTexts)
{
    const MeasureCase cases[] = {
        {L"", 0, 0, 5, 0},
        {L"ab\n", 0, 8, 5, 2},        // no empty last line
        {L"ab\n\nab", 0, 8, 15, 4},   // an empty paragraph is a line
        {L"a\u00e9b", 0, 10, 5, 2},   // missing: no room, nothing drawn (no kerning pair either)
        {L"a\u00e9b", '?', 14, 5, 3}, // drawn as the replacement
        {L"\U00010061", 0, 0, 5, 0},  // above U+FFFF: missing, not 'a'
        {L"\U00010061", '?', 4, 5, 1},
    };
    for (const MeasureCase& c : cases)
    {
        SCOPED_TRACE(base::ToNarrowString(c.mText));
        render::TextFormat format;
        format.mReplacement = c.mReplacement;
        float width = -1;
        float height = -1;
        EXPECT_EQ(DrawPens(c.mText, format, &width, &height).size(), c.mGlyphs);
        EXPECT_FLOAT_EQ(width, c.mWidth);
        EXPECT_FLOAT_EQ(height, c.mHeight);
    }
}

TEST_F(FontTest, OneDrawPerPageRunWithThatPagesTexture)
{
    Frame(
        [&](render::Graphics& g)
        {
            g.mFont = mFont.Get();
            g.DrawText(L"aa ZZ a");
        });
    // The two glyphs of "aa" take 8 vertices and 12 indices, so the page of 'Z' starts at vertex 8
    // and index 12. Going back to the first page for the last 'a' starts a third draw instead of
    // joining the first. The spaces add no vertices.
    EXPECT_EQ(DrawCalls(), (test::Calls{"DrawIndexedPrimitive(TriangleList, 0, 0, 8, 0, 4)",
                                        "DrawIndexedPrimitive(TriangleList, 0, 8, 8, 12, 4)",
                                        "DrawIndexedPrimitive(TriangleList, 0, 16, 4, 24, 2)"}));
    // Texture coordinates of 'a' on its 32-pixel page.
    const auto v = Vertices2D(4);
    // Corner 0 is the top left and corner 2 the bottom right. The glyph is 4 x 8 pixels at (0, 0)
    // of its page, which gives 4/32 and 8/32.
    EXPECT_FLOAT_EQ(v[0].u, 0.0f);
    EXPECT_FLOAT_EQ(v[2].u, 4.0f / 32);
    EXPECT_FLOAT_EQ(v[2].v, 8.0f / 32);
}

// Half of 5 is 2.5 in both directions, but the box moves by whole pixels: left to -3 and up by
// only 2. The base line alignment moves it up by 4, so that the base line lies on the drawing
// position.
TEST_F(FontTest, AlignmentOffsetsTheBoxAndMeasuringDrawsNothing)
{
    struct Case
    {
        int mHorizontal;
        int mVertical;
        float mX;
        float mY;
    };
    // "a" is 5 wide and 5 high; the base line is at 4.
    const Case cases[] = {{render::kAlignStart, render::kAlignStart, 0, 0},
                          {render::kAlignCentre, render::kAlignCentre, -3, -2},
                          {render::kAlignEnd, render::kAlignEnd, -5, -5},
                          {render::kAlignStart, render::kAlignBaseline, 0, -4}};
    const std::wstring text = L"a";
    for (const Case& c : cases)
    {
        math::AABB box;
        // There is no Frame here to empty the log, so it is cleared by hand; otherwise the check
        // for no draw calls could see an earlier case.
        mRig.mDevice.ClearCalls();
        mFont->MakeTextParam(text)
            .Align(c.mHorizontal, c.mVertical)
            .Bounds(&box)
            .Translate({100, 0});
        EXPECT_FLOAT_EQ(box.min.x, 100 + c.mX);
        EXPECT_FLOAT_EQ(box.min.y, c.mY);
        EXPECT_FLOAT_EQ(box.max.x, 105 + c.mX);
        EXPECT_FLOAT_EQ(box.max.y, 5 + c.mY);
        EXPECT_TRUE(DrawCalls().empty());
    }
}

// "b" is 5 wide, and centring puts its pen at -3. Scaling works on the pen and the glyph offset
// together, before the move: the left edge is 50 + 2 * -2 = 46, and the half pixel comes off
// unscaled, giving 45.5.
TEST_F(FontTest, TextFollowsTheDrawTransform)
{
    Frame(
        [&](render::Graphics& g)
        {
            g.mFont = mFont.Get();
            g.DrawText(L"b")
                .Align(render::kAlignCentre, render::kAlignStart)
                .Translate({50, 20})
                .Scale(2);
        });
    const auto v = Vertices2D(4);
    // Pen at floor(-2.5) = -3; the glyph starts 1 right and 2 down of it.
    EXPECT_FLOAT_EQ(v[0].x, 50 + 2 * (-3 + 1) - 0.5f);
    EXPECT_FLOAT_EQ(v[0].y, 20 + 2 * 2 - 0.5f);
    EXPECT_FLOAT_EQ(v[2].x, 50 + 2 * (-3 + 1 + 4) - 0.5f);
}

// Of the eight glyphs described seven remain, as 0x10061 is dropped, and 'a' keeps its own advance
// of 5. The line height is 5, the font's size, and not the 6 given as mLineHeight.
TEST_F(FontTest, GlyphsAboveTheBasicPlaneAreNotTruncatedOntoOthers)
{
    EXPECT_TRUE(mFont->HasGlyph('a'));
    EXPECT_EQ(mFont->GetGlyphs().at('a').mXAdvance, 5.0f);
    EXPECT_EQ(mFont->GetGlyphs().count(uint16_t(0x0061)), 1u);
    EXPECT_EQ(mFont->GetGlyphs().size(), 7u);
    EXPECT_FLOAT_EQ(mFont->GetBaseline(), 4);
    EXPECT_FLOAT_EQ(mFont->GetLineHeight(), 5);
    EXPECT_EQ(mFont->GetPageCount(), 2u);
}

// An edit to a good description: the first occurrence of mFrom becomes mTo.
struct BrokenCase
{
    const char* mName;
    std::string mFrom;
    std::string mTo;
};

// Each row spoils one thing in a description that otherwise loads, so a failure points to one
// check. The kerning row turns the pair's second character from 98, 'b', into 120, 'x', which the
// font lacks. The page count rows reach from one too many up to the 32-bit maximum, and all must
// end in an unloaded font.
TEST_F(FontTest, BrokenDescriptionsLeaveTheFontUnloaded)
{
    const BrokenCase cases[] = {
        {"not Unicode", "unicode=\"1\"", "unicode=\"0\""},
        {"packed channels", "packed=\"0\"", "packed=\"1\""},
        {"red channel", "redChnl=\"4\"", "redChnl=\"0\""},
        {"no size", " size=\"5\"", ""},
        {"three paddings", "padding=\"0,0,0,0\"", "padding=\"0,0,0\""},
        {"page id out of range", "<page id=\"1\"", "<page id=\"2\""},
        {"page slot without image", "pages=\"2\"", "pages=\"3\""},
        {"negative page count", "pages=\"2\"", "pages=\"-12\""},
        {"largest page count", "pages=\"2\"", "pages=\"4294967295\""},
        {"page count far beyond the pages", "pages=\"2\"", "pages=\"200000000\""},
        {"negative page id", "<page id=\"1\"", "<page id=\"-1\""},
        {"negative glyph channel", "chnl=\"15\"", "chnl=\"-15\""},
        {"glyph on a missing page", "page=\"1\" chnl", "page=\"2\" chnl"},
        {"absolute page file", "file=\"test_1.tga\"", "file=\"/tmp/test_1.tga\""},
        {"page file leaving the data root", "file=\"test_1.tga\"", "file=\"../../test_1.tga\""},
        {"missing page file", "file=\"test_1.tga\"", "file=\"none.tga\""},
        {"kerning for a missing glyph", "second=\"98\"", "second=\"120\""},
        {"XML error", "</font>", "</fon>"},
    };
    const std::string good = test::FntFile(TestFont());
    for (const BrokenCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        std::string text = good;
        const size_t at = text.find(c.mFrom);
        // If the generated text changes and no longer holds mFrom, the row stops here instead of
        // testing an unspoilt font.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.mFrom.size(), c.mTo);
        mDir.WriteFile("fonts/broken.fnt", text);
        // All rows use the same name. The handle lives for one round, so this test no longer holds
        // the previous font when the next one is requested.
        auto font = Load(L"fonts/broken");
        EXPECT_FALSE(font->IsLoaded());
        // A failed load must leave nothing half done: pages and glyphs read before the error are
        // gone too.
        EXPECT_EQ(font->GetPageCount(), 0u);
        EXPECT_TRUE(font->GetGlyphs().empty());
    }
}

// Page files are found relative to the folder of the .fnt file. "../fonts/test_1.tga" seen from
// other/ leaves that folder but stays below the root, so it is accepted. The second font has an
// attribute spelt "chasrset", which must not stop the load.
TEST_F(FontTest, PageFilesMayClimbWithinTheDataRoot)
{
    std::string text = test::FntFile(TestFont());
    const std::string from = "file=\"test_1.tga\"";
    text.replace(text.find(from), from.size(), "file=\"../fonts/test_1.tga\"");
    mDir.WriteFile("other/climb.fnt", text);
    std::string misspelt = test::FntFile(TestFont());
    misspelt.replace(misspelt.find("charset="), 8, "chasrset=");
    mDir.WriteFile("fonts/misspelt.fnt", misspelt);
    // The climbing font still names its first page as plain "test_0.tga", so a copy has to lie
    // beside it in other/.
    mDir.WriteFile("other/test_0.tga", mDir.ReadFile("fonts/test_0.tga"));
    EXPECT_TRUE(Load(L"other/climb")->IsLoaded());
    EXPECT_TRUE(Load(L"fonts/misspelt")->IsLoaded());
}

} // namespace
