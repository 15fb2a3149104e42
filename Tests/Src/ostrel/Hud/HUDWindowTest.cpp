/*
 * Checks a window that takes its pictures, buttons and text anchors from the layers of a layout.
 * The fixture writes one small layout before each test of the fixture. The tests build a window
 * over it and read its entries directly, ask it what lies under a point, or draw it and look at
 * what reached the fake device and the recording fonts. The expected numbers go back to the
 * rectangles and indices in that layout, so a changed layer there moves orders, hit points and
 * drawn corners in several tests. The last test needs no window: it splits button names as plain
 * strings.
 */
#include "Src/ostrel/Hud/HUDWindow.h"

#include "Core/File/ImageContainer.h"
#include "Src/ostrel/Content/OstrelButtonFrame.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"
#include "Tests/Src/ostrel/Hud/HudFixture.h"

#include <gtest/gtest.h>

namespace
{

class HUDWindowTest : public test::HudTest
{
protected:
    void SetUp() override
    {
        test::HudTest::SetUp();
        // A picture is given as x, y, width, height and its index, and a mark has no index here.
        // The order of writing differs from the order of the indices on purpose of the sorting
        // check: "back" is written first, but its index 5 puts it behind both "glow" layers, 1 and
        // 3.
        test::LayoutWriter()
            .AddPicture("back", 0, 0, 40, 30, 5)
            .AddPicture("glow", 200, 100, 20, 10, 1)
            .AddPicture("glow", 210, 110, 20, 10, 3)
            .AddPicture("button/ok", 10, 20, 30, 40, 2)
            .AddPicture("button/more/next", 100, 20, 10, 10, 4)
            .AddMark("text/caption", 300, 50, 200, 40)
            .AddMark("text/info", 100, 200, 120, 30)
            .AddMark("text/deep/inner", 0, 0, 10, 10)
            .Write(mData.Dir(), "ostrel/window");
    }
};

TEST_F(HUDWindowTest, ReadsImagesButtonsAndAnchorsByTheLayerNames)
{
    HUDWindow window(&mContext, L"ostrel/window");
    // A window built straight from a layout name holds no open layout afterwards, unlike one
    // filled through loadLayout in the next test.
    EXPECT_EQ(window.mLayout, nullptr);

    // Root layers, sorted by their index; a repeated name stands for the
    // layer of its first appearance.
    ASSERT_EQ(window.mImages.size(), 3u);
    // The second "glow" lies at x 210 in the layout, yet 200 is expected twice, because the name
    // leads back to the first layer called that.
    const struct
    {
        const wchar_t* mName;
        float mX;
    } images[] = {{L"glow", 200}, {L"glow", 200}, {L"back", 0}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(window.mImages[i]->mName, images[i].mName) << i;
        EXPECT_EQ(window.mImages[i]->mRect.x, images[i].mX) << i;
        EXPECT_NE(window.mImages[i]->mImage, nullptr) << i;
    }

    // Every layer below "button", nested ones too, named by base name.
    ASSERT_EQ(window.mButtons.size(), 2u);
    EXPECT_EQ(window.mButtons[0]->mName, L"ok");
    EXPECT_EQ(window.mButtons[0]->mRect.height, 40.0f);
    EXPECT_NE(window.mButtons[0]->mImage, nullptr);
    EXPECT_EQ(window.mButtons[1]->mName, L"next");

    // Only the layers directly inside "text", keyed by base name.
    ASSERT_EQ(window.mTextAnchors.size(), 2u);
    EXPECT_EQ(window.mTextAnchors.at(L"caption")->mRect.width, 200.0f);
    EXPECT_EQ(window.mTextAnchors.at(L"info")->mRect.y, 200.0f);
    // "info" is a mark, so its anchor carries a rectangle but no picture.
    EXPECT_EQ(window.mTextAnchors.at(L"info")->mImage, nullptr);
}

TEST_F(HUDWindowTest, LoadingKeepsTheLayoutOpenForTheWindow)
{
    HUDWindow window(&mContext);
    window.loadLayout(L"ostrel/window");
    ASSERT_NE(window.mLayout, nullptr);
    EXPECT_NE(window.mLayout->FindLayer(L"button/ok"), nullptr);
}

TEST_F(HUDWindowTest, ALayoutThatCannotBeOpenedGivesAnEmptyWindowAndOneLogLine)
{
    // One layout that does not exist, one absolute path and one that climbs out of its folder with
    // "..": all three must end the same way.
    for (const wchar_t* layout : {L"ostrel/none", L"/abs/window", L"ostrel/../window"})
    {
        // The log is emptied for each layout, or the count of one line below would include the
        // lines of the layouts before it.
        mLog.clear();
        HUDWindow window(&mContext, layout);
        EXPECT_TRUE(window.mImages.empty());
        EXPECT_TRUE(window.mButtons.empty());
        EXPECT_EQ(window.buttonNameAt(10, 20), L"");
        EXPECT_EQ(LogLinesWith(L"cannot be opened"), 1) << layout;
        // Drawing a window without entries has to get through as well; nothing is compared here.
        Frame([&](render::Graphics& graphics) { window.draw(&graphics); });
    }
}

TEST_F(HUDWindowTest, ButtonsAreHitOnTheirEdgesAndHiddenOnesOnlyByIndex)
{
    HUDWindow window(&mContext, L"ostrel/window");
    // "ok" covers x 10..40, y 20..60.
    const struct
    {
        int mX;
        int mY;
        int mIndex;
    } points[] = {{10, 20, 0}, {40, 60, 0}, {25, 40, 0}, {41, 40, -1},
                  {25, 61, -1}, {9, 20, -1}, {105, 25, 1}};
    for (const auto& point : points)
    {
        EXPECT_EQ(window.buttonIndexAt(point.mX, point.mY), point.mIndex)
            << point.mX << ", " << point.mY;
        // The index is tested before it is used, since -1 stands for a miss and must not reach
        // mButtons.
        EXPECT_EQ(window.buttonNameAt(point.mX, point.mY),
                  point.mIndex < 0 ? L"" : window.mButtons[point.mIndex]->mName);
    }
    // Four of the seven points hit a button. Both lookups ran for each of them, so a hit makes one
    // sound per pair of calls, not two.
    EXPECT_EQ(ClickSounds(), 4);

    // Hiding a button takes it away from the lookup by name but not from the one by index, and
    // neither call below adds a click sound.
    window.findButton(L"ok")->mVisible = false;
    EXPECT_EQ(window.buttonIndexAt(40, 60), 0);
    EXPECT_EQ(window.buttonNameAt(40, 60), L"");
    EXPECT_EQ(ClickSounds(), 4);
    EXPECT_EQ(window.findButton(L"none"), nullptr);
}

TEST_F(HUDWindowTest, TextsChangeInPlaceAndEntriesOfOneNameShowTogether)
{
    HUDWindow window(&mContext, L"ostrel/window");
    window.setText(L"info", L"one");
    window.setText(L"caption", L"two");
    // Setting a key again replaces its text and keeps its place: "info" stays at index 0, ahead of
    // "caption", and the list does not grow to three.
    window.setText(L"info", L"three");
    ASSERT_EQ(window.mTexts.size(), 2u);
    EXPECT_EQ(window.mTexts[0].mKey, L"info");
    EXPECT_EQ(window.mTexts[0].mText, L"three");

    window.setLayerVisible(L"glow", false);
    EXPECT_FALSE(window.mImages[0]->mVisible);
    EXPECT_FALSE(window.mImages[1]->mVisible);
    EXPECT_TRUE(window.mImages[2]->mVisible);
    Frame([&](render::Graphics& graphics) { window.drawImages(&graphics); });
    // With both "glow" entries hidden, "back" is the one picture left to draw.
    EXPECT_EQ(DrawCalls().size(), 1u);
}

TEST_F(HUDWindowTest, TheScaleWorksAboutTheScreenCentreOnceALevelIsLoaded)
{
    struct Case
    {
        math::Rect<float> mScreen;
        float mImageX; // the left edge of the image at (200, 100), 20 wide
        float mImageY;
        float mButtonX; // the left edge of the button "ok", 30 x 40 at (10, 20)
    };
    // Before a level the pivot is the origin; afterwards (512, 384).
    const Case cases[] = {
        {{0, 0, 0, 0}, 100, 50, 10 * 0.5f},
        {{0, 0, 1024, 768}, 356, 242, (10 - 512) * 0.5f + 512},
    };
    for (const Case& drawn : cases)
    {
        mScreen.mRect = drawn.mScreen;
        HUDWindow window(&mContext, L"ostrel/window");
        window.mScale = 0.5f;
        // One image and one button are left visible, so that the four vertices read after each
        // frame belong to a known entry. The name "glow" hides two entries, and the first is then
        // switched on again by its index.
        window.setLayerVisible(L"back", false);
        window.setLayerVisible(L"glow", false);
        window.mImages[0]->mVisible = true;
        window.mButtons[1]->mVisible = false;

        Frame([&](render::Graphics& graphics) { window.drawImages(&graphics); });
        auto quad = Vertices2D(4);
        // Pixel centres lie on whole coordinates: corners are 0.5 less.
        EXPECT_FLOAT_EQ(quad[0].x + 0.5f, drawn.mImageX);
        EXPECT_FLOAT_EQ(quad[0].y + 0.5f, drawn.mImageY);
        // Corners 0 and 2 lie on opposite sides in x, so their distance is the drawn width: 20 *
        // 0.5 = 10 here and 30 * 0.5 = 15 for the button.
        EXPECT_FLOAT_EQ(quad[2].x - quad[0].x, 10.0f);

        Frame([&](render::Graphics& graphics) { window.drawButtons(&graphics); });
        quad = Vertices2D(4);
        EXPECT_FLOAT_EQ(quad[0].x + 0.5f, drawn.mButtonX);
        EXPECT_FLOAT_EQ(quad[2].x - quad[0].x, 15.0f);
    }
}

TEST_F(HUDWindowTest, TextsDrawCentredInTheirAnchorInTheFontOfTheirKey)
{
    HUDWindow window(&mContext, L"ostrel/window");
    test::RecordingFont other;
    test::RecordingFont own;
    window.setFont(&other);
    window.mOffsetX = 5;
    window.setText(L"caption", L"Title");
    window.setText(L"info", L"Body");
    window.setText(L"levelResult", L"Won", &own);
    // No anchor has this key, so the text must be skipped. If it were drawn in the window's font,
    // the count of one draw in "other" would fail.
    window.setText(L"missing", L"never drawn");
    // The layout has no such anchor, so an empty entry is put in by hand to give the text a place.
    window.mTextAnchors[L"levelResult"] = std::make_unique<OstrelFrameEntry>();
    window.mTextAnchors.at(L"info")->mColor = render::Color(1.0f, 0.0f, 0.0f, 1.0f);

    Frame([&](render::Graphics& graphics) { window.drawTexts(&graphics); });

    // "caption" goes to the title font although setFont chose another one for the window.
    const auto& titles = Font(kFontTitle).mDraws;
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].mText, L"Title");
    // The text is placed at the centre of its anchor: half of the width 200 is added to x, half of
    // the height 40 to y, and mOffsetX shifts x by 5 more. The full width is the limit for
    // wrapping.
    EXPECT_FLOAT_EQ(titles[0].mX, 300 + 100 + 5);
    EXPECT_FLOAT_EQ(titles[0].mY, 50 + 20);
    EXPECT_FLOAT_EQ(titles[0].mWrap, 200.0f);
    EXPECT_EQ(titles[0].mLineAlignment, render::kLineCentre);
    EXPECT_EQ(titles[0].mHorizontal, render::kAlignCentre);
    EXPECT_EQ(titles[0].mVertical, render::kAlignCentre);

    ASSERT_EQ(other.mDraws.size(), 1u);
    EXPECT_EQ(other.mDraws[0].mText, L"Body");
    // The red comes from the anchor's colour, which the text takes over.
    EXPECT_EQ(other.mDraws[0].mColor.r, 1.0f);
    EXPECT_EQ(other.mDraws[0].mColor.g, 0.0f);
    ASSERT_EQ(own.mDraws.size(), 1u);
    EXPECT_EQ(own.mDraws[0].mText, L"Won");
    // This is the font a new window starts with; setFont has replaced it, so nothing may be drawn
    // with it.
    EXPECT_TRUE(Font(kFontMain42Condensed).mDraws.empty());
}

TEST_F(HUDWindowTest, ANewWindowUsesTheBoardsCondensedFont)
{
    HUDWindow window(&mContext);
    EXPECT_EQ(window.mFont, &Font(kFontMain42Condensed));
    // Without a context there is no board to take a font from, and the font stays null.
    EXPECT_EQ(HUDWindow().mFont, nullptr);
}

// The two functions split a name at its first underscore, and later ones stay in the second part:
// "b1_x_y" gives "b1" and "x_y". Without an underscore the whole name is the prefix and the click
// name is empty.
TEST(ButtonClickNameTest, TheNameFollowsTheFirstUnderscore)
{
    const struct
    {
        const wchar_t* mGroup;
        const wchar_t* mName;
        const wchar_t* mPrefix;
    } cases[] = {
        {L"b2_play", L"play", L"b2"},
        {L"b1_x_y", L"x_y", L"b1"},
        {L"plain", L"", L"plain"},
        {L"_lead", L"lead", L""},
        {L"b1_", L"", L"b1"},
    };
    for (const auto& group : cases)
    {
        EXPECT_EQ(buttonClickName(group.mGroup), group.mName) << group.mGroup;
        EXPECT_EQ(buttonSkinPrefix(group.mGroup), group.mPrefix) << group.mGroup;
    }
}

} // namespace
