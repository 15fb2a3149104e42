/*
 * Checks the skinned HUD button against a small layout written to disk for each test, and the
 * plain base button without one. The layout is opened as an image container, buttons are built
 * from a group name in it, and mouse events and time steps are fed in by hand. Results are read
 * from the button's fields, from the vertices and font draws of a captured frame, and from the
 * log.
 */
#include "Src/ostrel/Hud/HUDButton.h"

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Image.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"
#include "Tests/Src/ostrel/Hud/HudFixture.h"

#include <gtest/gtest.h>

namespace
{

class HUDButtonOverTest : public test::HudTest
{
protected:
    void SetUp() override
    {
        test::HudTest::SetUp();
        // The b2 pictures serve both play and quit, which differ in their marks. Quit has no label
        // mark, and b3_broken has a place but no pictures, for the failure cases.
        test::LayoutWriter()
            .AddPicture("button/b2_normal", 0, 0, 80, 30)
            .AddPicture("button/b2_over", 0, 0, 70, 20)
            .AddMark("button/b2_play/pos", 100, 50, 80, 30)
            .AddMark("button/b2_play/label", 110, 55, 60, 20)
            .AddMark("button/b2_quit/pos", 100, 150, 80, 30)
            .AddMark("button/b3_broken/pos", 0, 0, 10, 10)
            .Write(mData.Dir(), "ostrel/menu");
        mLayout.reset(file::FileManager::Instance()->OpenImageContainer(L"ostrel/menu"));
        ASSERT_NE(mLayout, nullptr);
    }
    void TearDown() override
    {
        mLayout.reset();
        test::HudTest::TearDown();
    }

    std::unique_ptr<file::ImageContainer> mLayout;
};

TEST_F(HUDButtonOverTest, TheGroupGivesNamePlaceLabelAndSharedSkins)
{
    HUDButtonOver play(&mContext, mLayout.get(), L"b2_play");
    HUDButtonOver quit(&mContext, mLayout.get(), L"b2_quit");
    EXPECT_EQ(play.mName, L"play");
    EXPECT_TRUE(play.mShown);
    EXPECT_TRUE(play.mHasLabel);
    EXPECT_EQ(play.mLabelRect.x, 110.0f);
    EXPECT_FALSE(quit.mHasLabel);
    ASSERT_TRUE(play.isComplete());
    ASSERT_TRUE(quit.isComplete());
    EXPECT_EQ(play.mNormal->mName, L"b2_normal");
    EXPECT_EQ(play.mOver->mName, L"b2_over");
    // The picture is shared but the place is not: quit's skin sits at its own mark's y.
    EXPECT_EQ(quit.mNormal->mRect.y, 150.0f);
    EXPECT_EQ(quit.mOver->mImage->GetWidth(), 70.0f);
    EXPECT_EQ(play.mFont, &Font(kFontMain32Regular));
}

TEST_F(HUDButtonOverTest, AShiftMovesTheHitBoxAndTheLabel)
{
    HUDButtonOver play(&mContext, mLayout.get(), L"b2_play");
    play.mLabel = L"Play";
    const struct
    {
        float mShift;
        int mX;
        int mY;
        // The box includes its edges: x 100 to 180 and y 50 to 80, so 180 hits and 181 misses. A
        // shift of 120 moves it to 220 to 300, where 219 misses.
        bool mHit;
    } cases[] = {
        {0, 100, 50, true},   {0, 180, 80, true},   {0, 181, 80, false}, {0, 140, 49, false},
        {120, 220, 50, true}, {120, 300, 80, true}, {120, 219, 60, false}, {120, 150, 60, false},
    };
    for (const auto& point : cases)
    {
        play.mShiftX = point.mShift;
        EXPECT_EQ(play.hitTest(point.mX, point.mY), point.mHit)
            << point.mShift << ": " << point.mX << ", " << point.mY;
    }

    play.mShiftX = 120;
    Frame([&](render::Graphics& graphics) { play.draw(&graphics); });
    const auto quad = Vertices2D(4);
    // The quad's corner lies half a pixel before the nominal place, at 219.5, hence the 0.5 added
    // back.
    EXPECT_FLOAT_EQ(quad[0].x + 0.5f, 100 + 120);
    ASSERT_EQ(Font(kFontMain32Regular).mDraws.size(), 1u);
    // The text is drawn at the centre of its mark: 110 + 60 / 2 + 120 = 260 across and 55 + 20 / 2
    // = 65 down.
    EXPECT_FLOAT_EQ(Font(kFontMain32Regular).mDraws[0].mX, 110 + 30 + 120);
    EXPECT_FLOAT_EQ(Font(kFontMain32Regular).mDraws[0].mY, 55 + 10);

    play.mShown = false;
    // (250, 60) is inside the shifted box, so only mShown can make this miss.
    EXPECT_FALSE(play.hitTest(250, 60));
}

TEST_F(HUDButtonOverTest, HeldItShowsThePressedSkinAndAReleaseAnywhereLetsGo)
{
    HUDButtonOver play(&mContext, mLayout.get(), L"b2_play");
    play.onMouseDown(10, 10);
    EXPECT_EQ(play.mPressed, 0);
    play.onMouseDown(140, 60);
    EXPECT_EQ(play.mPressed, 1);
    Frame([&](render::Graphics& graphics) { play.draw(&graphics); });
    auto quad = Vertices2D(4);
    // The skins differ in width, 80 normal and 70 over, so the quad's width shows which one was
    // drawn.
    EXPECT_FLOAT_EQ(quad[2].x - quad[0].x, 70.0f); // the "over" picture
    play.onMouseUp(500, 500);
    EXPECT_EQ(play.mPressed, 0);
    Frame([&](render::Graphics& graphics) { play.draw(&graphics); });
    quad = Vertices2D(4);
    EXPECT_FLOAT_EQ(quad[2].x - quad[0].x, 80.0f);
}

TEST_F(HUDButtonOverTest, HoveringShrinksInAFifthOfASecondAndGrowsBackInATenth)
{
    HUDButtonOver play(&mContext, mLayout.get(), L"b2_play");
    const struct
    {
        int mX;
        float mDt;
        float mScale;
    } steps[] = {{140, 0.1f, 0.95f}, {140, 0.1f, 0.9f}, {140, 0.5f, 0.9f},
                 {0, 0.05f, 0.95f},  {0, 0.05f, 1.0f},  {0, 1.0f, 1.0f}};
    for (const auto& step : steps)
    {
        play.onMouseMove(step.mX, 60);
        play.update(step.mDt);
        EXPECT_NEAR(play.mHoverScale, step.mScale, 1e-6f);
    }
    // Time adds up whether or not the pointer is over the button: 0.1 + 0.1 + 0.5 + 0.05 + 0.05 +
    // 1.0 = 1.8.
    EXPECT_NEAR(play.mElapsed, 1.8f, 1e-5f);
}

TEST_F(HUDButtonOverTest, AGroupWithoutItsSkinIsNeverDrawnOrHit)
{
    HUDButtonOver broken(&mContext, mLayout.get(), L"b3_broken");
    HUDButtonOver missing(&mContext, mLayout.get(), L"b2_none");
    for (HUDButtonOver* button : {&broken, &missing})
    {
        EXPECT_FALSE(button->isComplete());
        // (5, 5) lies inside b3_broken's 10 x 10 place, so the miss comes from the absent skins
        // and not from the position.
        EXPECT_FALSE(button->hitTest(5, 5));
        button->onMouseDown(5, 5);
        EXPECT_EQ(button->mPressed, 0);
        Frame([&](render::Graphics& graphics) { button->draw(&graphics); });
        EXPECT_TRUE(DrawCalls().empty());
    }
    EXPECT_EQ(LogLinesWith(L"b3_broken lacks"), 1);
    EXPECT_EQ(LogLinesWith(L"b2_none lacks"), 1);
}

TEST(HUDButtonTest, TheBaseButtonNeverActs)
{
    HUDButton button;
    EXPECT_FALSE(button.hitTest(0, 0));
    EXPECT_FALSE(button.canActivateAt(0, 0));
    button.update(0.25f);
    button.update(0.5f);
    EXPECT_FLOAT_EQ(button.mElapsed, 0.75f);
    EXPECT_EQ(button.mFont, nullptr);
}

} // namespace
