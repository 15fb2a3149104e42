/*
 * Builds the level selection screen from a written sheet, layout and profile and checks its
 * plates, tabs, hardcore buttons and layers. Stars saved before opening decide which plates are
 * complete, open or locked, so a test that changes them opens a new screen. Showing a mode also
 * records its levels as visited, which takes the badges away next time. The screen hangs layers on
 * the fixture's board and removes them when it is destroyed, which is why some tests close it in a
 * scope of its own.
 */
#include "Src/ostrel/Screens/HUDLevelSelect.h"

#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/ParticlesLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Src/ostrel/Content/OstrelButtonFrame.h"
#include "Src/ostrel/Hud/HUDTabStrip.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Progress/GameMode.h"
#include "Src/ostrel/Screens/HUDLevelPlate.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"
#include "Tests/Src/ostrel/Screens/ProgressFixture.h"

#include <gtest/gtest.h>

namespace
{

class HUDLevelSelectTest : public test::ProgressScreenTest
{
protected:
    void SetUp() override
    {
        test::ProgressScreenTest::SetUp();
        // Episode 0: eight levels and two hardcore ones; episode 1 needs
        // stars.
        WriteSetup("0;8;2;0;\n1;4;0;60;\n");
        WriteLevelSelectLayout(true);
    }

    // Saves a result for episode 0; call it before Open, since the plates take their stars when
    // they are made.
    void Stars(int level, int stars, int mode = 0)
    {
        LevelResult result;
        result.mStars = stars;
        Progress().saveLevelResult(0, level, mode, result);
    }

    std::unique_ptr<HUDLevelSelect> Open()
    {
        return std::make_unique<HUDLevelSelect>(mScreens);
    }
};

TEST_F(HUDLevelSelectTest, EightLevelsFillARowOfSevenAndStartTheNext)
{
    Start();
    const auto screen = Open();
    ASSERT_EQ(screen->mPlates.size(), 8u);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(screen->mPlates[i]->mRect.x, 77.0f + 130.0f * float(i)) << i;
        EXPECT_EQ(screen->mPlates[i]->mRect.y, 188.0f) << i;
    }
    // A row ends after seven plates, so the eighth returns to the left edge at 188 + 130 = 318.
    EXPECT_EQ(screen->mPlates[7]->mRect.x, 77.0f);
    EXPECT_EQ(screen->mPlates[7]->mRect.y, 318.0f);
    // The plate picture's corner lands on the rectangle's corner.
    const HUDLevelPlate& last = *screen->mPlates[7];
    EXPECT_EQ(last.mRoot->mX + last.mPlate->mX, 77.0f);
    EXPECT_EQ(last.mRoot->mY + last.mPlate->mY, 318.0f);
}

TEST_F(HUDLevelSelectTest, PlatesShowTheirStateStarsAndNumber)
{
    Start();
    Stars(0, 3);
    Stars(1, 2);
    Stars(2, 1);
    const auto screen = Open();

    // Levels 0 to 2 have stars, and level 3 is open because the one before it is done. Level 4
    // follows an unplayed level and is locked. Three stars hide the number, though its text is
    // still set.
    const struct
    {
        float mHeight;
        int mStars;
        bool mNumber;
        bool mOpen;
    } plates[] = {{kSuperPlateHeight, 3, false, true},     {kCompletePlateHeight, 2, true, true},
                  {kCompletePlateHeight, 1, true, true},   {kIncompletePlateHeight, 0, true, true},
                  {kLockedPlateHeight, 0, false, false}};
    for (int i = 0; i < 5; ++i)
    {
        const HUDLevelPlate& plate = *screen->mPlates[i];
        EXPECT_EQ(plate.mRect.height, plates[i].mHeight) << i;
        EXPECT_EQ(plate.mStars, plates[i].mStars) << i;
        EXPECT_EQ(plate.mNumber->mVisible, plates[i].mNumber) << i;
        EXPECT_EQ(plate.mOpen, plates[i].mOpen) << i;
        EXPECT_EQ(plate.mNumber->GetText(), std::to_wstring(i + 1)) << i;
        EXPECT_EQ(plate.mStarsPlate != nullptr, plates[i].mStars > 0) << i;
        for (int k = 0; k < 3; ++k)
        {
            // Only stars that were won get a layer, so code that walks mStarLayers meets nulls
            // after them.
            EXPECT_EQ(plate.mStarLayers[k] != nullptr, k < plates[i].mStars) << i << k;
        }
    }
    // Stars 33 apart; the stars plate centred, over the lower edge by 16.
    const HUDLevelPlate& super = *screen->mPlates[0];
    // The third star stands at 2 x 33 = 66.
    EXPECT_EQ(super.mStarLayers[2]->mX, 66.0f);
    EXPECT_EQ(super.mStarsPlate->mX, 10.0f);
    EXPECT_EQ(super.mStarsPlate->mY, kSuperPlateHeight - 36.0f + 16.0f);
}

TEST_F(HUDLevelSelectTest, TheLevelToPlayNextGlowsWithAGreenNumber)
{
    Start();
    Stars(0, 2);
    Stars(1, 1);
    {
        const auto screen = Open();
        for (size_t i = 0; i < screen->mPlates.size(); ++i)
        {
            const HUDLevelPlate& plate = *screen->mPlates[i];
            // Index 2 is the first open level without stars; the effect and the green number
            // belong to it alone.
            EXPECT_EQ(plate.mEffect != nullptr, i == 2) << i;
            EXPECT_EQ(plate.mNumber->mColor.g == 1.0f && plate.mNumber->mColor.r == 0.0f, i == 2)
                << i;
        }
    }
    // Once every level has a star there is no next one, so no plate glows.
    for (int level = 2; level < 8; ++level)
    {
        Stars(level, 1);
    }
    const auto screen = Open();
    for (const auto& plate : screen->mPlates)
    {
        EXPECT_EQ(plate->mEffect, nullptr);
    }
}

TEST_F(HUDLevelSelectTest, TheNextLevelsEffectPlaysAndRunsWithThePlate)
{
    // The file has to define active_lvl and be loaded before the screen is opened, or the plate's
    // effect would have no emitter. One short burst that lives 100 ms lets the effect run out
    // within the test.
    mData.Write("fx/effects.ptc", R"(<effects version="1" textures="fx">
  <atlas image="sparks.png" width="16" height="16">
    <frame name="dot" x="0" y="0" width="16" height="16"/>
  </atlas>
  <emitter name="active_lvl" duration="50">
    <particles frames="dot" burst="4" life="100" speed="10"/>
  </emitter>
</effects>)");
    render::ParticleSystem::Instance()->SetFolder("fx/");
    ASSERT_EQ(render::ParticleSystem::Instance()->Load("effects", nullptr), PV_OK);
    Start();
    const auto screen = Open();
    const render::ParticleEmitter* effect = screen->mPlates[0]->mEffect->GetEmitter();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetState(), render::kParticlePlaying);
    // The plate advances it: the 100 ms burst is over after 0.2 s.
    screen->update(0.1f);
    screen->update(0.1f);
    EXPECT_EQ(effect->GetState(), render::kParticleStopped);
}

TEST_F(HUDLevelSelectTest, BadgesShowOnTheFirstVisitOfTheModeOnly)
{
    Start();
    Stars(0, 1);
    {
        const auto screen = Open();
        // Levels 1 and 2 are open; the others are locked and unbadged.
        for (size_t i = 0; i < screen->mPlates.size(); ++i)
        {
            // The star on level 0 opens level 1, so indices 0 and 1 are badged.
            EXPECT_EQ(screen->mPlates[i]->mBadgeImage != nullptr, i < 2) << i;
        }
    }
    // The stored count covers all 8 levels of the mode, locked ones included.
    EXPECT_EQ(Progress().getEpisodeVisited(0, 0), 8);
    const auto again = Open();
    for (const auto& plate : again->mPlates)
    {
        EXPECT_EQ(plate->mBadgeImage, nullptr);
    }
    // The hardcore levels have not been seen: the hardcore button is badged.
    EXPECT_NE(again->mBadgeImage, nullptr);
}

TEST_F(HUDLevelSelectTest, ATabStoresTheModeAndTellsTheControllerBeforeTheRebuild)
{
    Start();
    const auto screen = Open();
    ASSERT_EQ(screen->mTabs->mTabs.size(), 3u);
    EXPECT_EQ(screen->mTabs->getSelected(), 0);

    // The press alone switches, without a release: the game gets the new mode, the profile stores
    // it and the click sounds once.
    screen->onMouseDown(716, 150); // the third tab
    EXPECT_EQ(mGame.getGameMode(), 2);
    EXPECT_EQ(Progress().getGameMode(), 2);
    EXPECT_TRUE(Saved("<mode v=\"2\""));
    EXPECT_EQ(ClickSounds(), 1);
    ASSERT_EQ(screen->mPlates.size(), 8u);
    // A press beside the tabs changes nothing.
    screen->onMouseDown(10, 10);
    EXPECT_EQ(mGame.getGameMode(), 2);
    EXPECT_EQ(ClickSounds(), 1);
}

TEST_F(HUDLevelSelectTest, HardcoreModeHasNoTabsAndExplainsItselfOncePerProfile)
{
    Start();
    mGame.mMode = kHardcoreMode;
    // The message passes the screen state on, so it is set to a known number here: the 6 that ends
    // the text below.
    mController.mScreenState = 6;
    {
        const auto screen = Open();
        EXPECT_TRUE(screen->mTabs->mTabs.empty());
        EXPECT_EQ(screen->mPlates.size(), 2u);
        EXPECT_FALSE(screen->findButton(L"upgrade")->mVisible);
        EXPECT_FALSE(screen->findButton(L"locked_d")->mVisible);
        EXPECT_TRUE(screen->mImages[1]->mVisible); // skulls
        // Two updates, so that a message sent on each of them would show up twice.
        screen->update(0.1f);
        screen->update(0.1f);
    }
    EXPECT_EQ(mHudPort.Starting(L"showMessage"),
              std::vector<std::wstring>{L"showMessage Hardcore|One life|6"});
    EXPECT_TRUE(Saved("episodeVisited"));

    Stop();
    Start();
    mGame.mMode = kHardcoreMode;
    const auto screen = Open();
    screen->update(0.1f);
    // The visit stored in the profile outlives the restart, so the total stays at the one message
    // from before.
    EXPECT_EQ(mHudPort.Starting(L"showMessage").size(), 1u);
}

TEST_F(HUDLevelSelectTest, TheHardcoreButtonsStandAtTheirPlaceByCompletion)
{
    Start();
    const auto screen = Open();
    const OstrelButtonFrame& locked = *screen->findButton(L"locked_d");
    EXPECT_EQ(locked.mRect.x, 857.0f);
    EXPECT_EQ(locked.mRect.y, 448.0f);
    // The episode is not completed, so the locked button shows and the unlocked one is hidden.
    EXPECT_TRUE(locked.mVisible);
    EXPECT_FALSE(screen->findButton(L"unlocked_d")->mVisible);
    EXPECT_FALSE(screen->mImages[1]->mVisible); // skulls outside hardcore
    EXPECT_EQ(screen->findText(L"gems")->mText, L"0");
}

TEST_F(HUDLevelSelectTest, ReleasesAnswerThePlateStrictlyUnderThePointerLockedOnesToo)
{
    Start();
    const auto screen = Open();
    // Plates start at 77, 188 and stand 130 apart, so 600, 250 falls on index 4, which begins at
    // 77 + 4 x 130 = 597. The border itself does not count: x 77 misses.
    const struct
    {
        int mX;
        int mY;
        int mIndex;
    } cases[] = {{80, 190, 0}, {77, 190, -1}, {600, 250, 4}, {80, 320, 7}, {500, 600, -1}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(screen->buttonIndexAt(c.mX, c.mY), c.mIndex) << c.mX << "," << c.mY;
    }
    // This locked plate answered its index all the same, so an answer alone does not mean that the
    // level can be played.
    EXPECT_FALSE(screen->mPlates[4]->mOpen);
}

TEST_F(HUDLevelSelectTest, OnlyOpenPlatesPulseUnderThePointer)
{
    Start();
    const auto screen = Open();
    screen->onMouseMove(100, 200); // the open first level
    screen->update(0.1f);
    EXPECT_FLOAT_EQ(screen->mPlates[0]->mScale, 0.95f);
    screen->onMouseMove(400, 200); // a locked one
    screen->update(0.1f);
    EXPECT_FALSE(screen->mPlates[3]->mHovered);
    // Once the pointer has left, a single update puts the scale back to 1 instead of letting the
    // pulse run out.
    EXPECT_FLOAT_EQ(screen->mPlates[0]->mScale, 1.0f);
}

TEST_F(HUDLevelSelectTest, TheScreenHangsItsLayersOnTheBoardAndTakesThemAlong)
{
    Start();
    {
        const auto screen = Open();
        // Title, tabs and hardcore badge.
        EXPECT_EQ(mBoard.mRoot.GetChildren().size(), 3u);
        EXPECT_EQ(screen->mEpisodeTitle->GetText(), L"Meadow");
        EXPECT_EQ(screen->mEpisodeTitle->mX, 512.0f);
        EXPECT_EQ(screen->mEpisodeTitle->mY, 54.0f);
        EXPECT_EQ(mController.mReturnScreen, L"levels");
    }
    // The board outlives the screen, so its empty root shows that the screen took its layers off.
    EXPECT_TRUE(mBoard.mRoot.GetChildren().empty());
}

TEST_F(HUDLevelSelectTest, AMissingEpisodeAnchorHidesTheTitleWithOneLogLine)
{
    WriteLevelSelectLayout(false);
    Start();
    mLog.clear();
    const auto screen = Open();
    // The title layer is still made without its anchor; it has no place to stand and is only
    // hidden.
    EXPECT_FALSE(screen->mEpisodeTitle->mVisible);
    EXPECT_EQ(LogLinesWith(L"text/episode"), 1);
}

TEST_F(HUDLevelSelectTest, MissingPlatePicturesAreSkippedWithOneLogLine)
{
    // This replaces the whole layout with two pictures, so plates for three stars and for locked
    // levels have none.
    test::LayoutWriter()
        .AddPicture("back", 0, 0, 64, 48)
        .AddPicture("plate/incomplete", 0, 0, 120, 120)
        .Write(mData.Dir(), "ostrel/level_select");
    Start();
    // Three stars make plate 0 need missing pictures, while plate 1 is open and unplayed and uses
    // the one that was written.
    Stars(0, 3);
    mLog.clear();
    const auto screen = Open();
    // Many plates lack their picture, yet the log gets a single line.
    EXPECT_EQ(LogLinesWith(L"ostrel/level_select lacks"), 1);
    EXPECT_EQ(LogLinesWith(L"stars_plate/star"), 1);
    ASSERT_EQ(screen->mPlates.size(), 8u);
    // The layers exist with a null image, and the draw at the end has to get by with that.
    EXPECT_EQ(screen->mPlates[0]->mPlate->GetImage(), nullptr);
    EXPECT_EQ(screen->mPlates[0]->mStarLayers[0]->GetImage(), nullptr);
    EXPECT_NE(screen->mPlates[1]->mPlate->GetImage(), nullptr);
    Frame([&](render::Graphics& graphics) { screen->draw(&graphics); });
}

} // namespace
