/*
 * Checks what a successful level start builds from the level file, the tables and the player's
 * progress. The first test goes through the whole result: graph, spots, money, lives, scene,
 * lanes, HUD, tutorial and music. The later ones change one input, such as the episode, mode,
 * upgrades, owned spots, unlocks or scene folder, and look at what follows from it. Inputs are put
 * in place before startLevel, which turns them into the level's state. Tests that need untouched
 * counters build a new world for each case.
 */
#include "Core/Render/RenderTarget.h"
#include "Core/Sound/SoundSystem.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Src/ostrel/Map/BuildSpot.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Map/PathCache.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Tables/ObjectProto.h"
#include "Tests/Src/ostrel/Controller/LevelFixture.h"

#include <gtest/gtest.h>

namespace
{

using test::kSmallLevel;
using test::LevelTest;

// The track playing, or the one a switch fades over to.
std::string MusicTrack()
{
    const SoundSystem& sound = *SoundSystem::Instance();
    // During a fade the current track is still the old one, so a waiting next track is the one the
    // level asked for.
    return sound.GetNextTrack().empty() ? sound.GetCurrentTrack() : sound.GetNextTrack();
}

// Keeps the order of the draw list, because the tests compare the order as well as the names.
std::vector<std::wstring> DrawListNames(const LevelScene& scene)
{
    std::vector<std::wstring> names;
    for (const auto& entry : scene.getDrawList())
    {
        names.push_back(entry->mName);
    }
    return names;
}

TEST_F(LevelTest, AStartedLevelIsPlayableWithItsGraphSpotsSceneAndLanes)
{
    OstrelMap& map = StartLevel();

    EXPECT_EQ(map.mLevelPath, L"ostrel/levels_normal/level_01_01.xml");
    EXPECT_EQ(map.getScreenState(), kStatePlaying);
    EXPECT_EQ(map.mGameSpeed, 1.0f);
    EXPECT_EQ(map.mLives, 25.0f);
    EXPECT_EQ(map.mMaxLives, 25.0f);
    EXPECT_EQ(map.mPoints->getPoints().size(), 3u);
    EXPECT_EQ(map.mLinks->getLinks().size(), 2u);
    EXPECT_EQ(map.mBuildSpots->getSpots().size(), 3u); // from the first "spot" on
    EXPECT_EQ(map.mLevelTitle, "/ostrel/data/scenes/test/");
    EXPECT_EQ(map.mLevelBudget, 250);
    EXPECT_EQ(map.mWallet->mMoney, 250);
    EXPECT_EQ(map.mWallet->mStartMoney, 250);
    EXPECT_EQ(map.mWallet->mDisplayedMoney, 250);

    // Spot entries first, then the layers by index; the boost icons, drawn
    // by depth, anywhere.
    std::vector<std::wstring> names = DrawListNames(*map.mScene);
    // The two boost icons of the gem-priced spot are entries named "##". Their place depends on
    // depth, so they are taken out before the order is compared.
    std::erase(names, L"##");
    EXPECT_EQ(names, (std::vector<std::wstring>{L"#0", L"#1", L"#2", L"fx/a", L"fx/b", L"ground",
                                                L"$tree"}));
    // The two come from the scene's effect places, fx/a and fx/b.
    EXPECT_EQ(map.mDecorations->getDecorations().size(), 2u);
    EXPECT_EQ(map.mScreenRect.width, 1366.0f);
    ASSERT_NE(map.getRoadMask(), nullptr);
    EXPECT_EQ(map.getRoadMask()->GetWidth(), 1366.0f);

    // Lanes of the wave's two offsets along both links, computed once each.
    EXPECT_EQ(map.mPathCache->getComputedLaneCount(), 4);
    // Offset 10 is the brute's lane; a path needs at least two points to be walked.
    EXPECT_GT(map.lanePath(map.mLinks->getLinks()[1].get(), 10).size(), 1u);

    EXPECT_EQ(mWorld.mApp.mLoadingFrames, 1);
    EXPECT_EQ(mWorld.mHud.Starting(L"addSpellButton"),
              (std::vector<std::wstring>{L"addSpellButton 0", L"addSpellButton 1",
                                         L"addSpellButton 2", L"addSpellButton 3",
                                         L"addSpellButton 4"}));
    EXPECT_EQ(mWorld.mHud.Count(L"resetSpellCooldowns"), 1);
    EXPECT_EQ(mWorld.mHud.Count(L"refreshLivesText"), 1);
    EXPECT_EQ(mWorld.mHud.Count(L"refreshWaveText"), 1);
    EXPECT_EQ(mWorld.mBoard.mLevelTitles, 1); // nothing new to unlock
    // The order matters: the steps are rearmed before the level start is announced. Episode 0,
    // level 0 is announced as 1_1.
    EXPECT_EQ(mWorld.mTutorial.mCalls,
              (std::vector<std::wstring>{L"rearmSteps", L"level_1_1_start"}));
    EXPECT_EQ(MusicTrack(), "ostrel/data/music/ingame.ogg");
}

TEST_F(LevelTest, EachEpisodeHasItsMusic)
{
    // Episode 3 shares the track of episode 0.
    const std::pair<int, const char*> cases[] = {{0, "ostrel/data/music/ingame.ogg"},
                                                 {1, "ostrel/data/music/ingame2.ogg"},
                                                 {2, "ostrel/data/music/ingame3.ogg"},
                                                 {3, "ostrel/data/music/ingame.ogg"}};
    for (const auto& [episode, track] : cases)
    {
        test::LevelWorld world;
        world.WriteSmallData();
        world.WriteLevel(episode, 0, false, kSmallLevel);
        OstrelMap& map = world.Start();
        map.mEpisodeIndex = episode;
        map.startLevel();
        EXPECT_EQ(MusicTrack(), track) << episode;
    }
}

// The bought upgrades give start gold and lives; hardcore mode has its own
// levels, one life and no upgrades.
TEST_F(LevelTest, StartMoneyAndLivesFollowTheUpgradesAndTheMode)
{
    // Upgrade 10 adds 4 to the 25 lives, giving 29. Upgrade 11 adds 20 percent of the budget,
    // giving 300 from 250.
    mWorld.mData.Write("ostrel/upgrades.xml", R"(<upgrades>
      <upgrade id="10"><targets><target id="-1"/></targets><steps>
        <step cost_r="3"><attributes><attribute name="maxHP" value="4"/></attributes></step>
      </steps></upgrade>
      <upgrade id="11"><targets><target id="-1"/></targets><steps>
        <step cost_r="3"><attributes><attribute name="startBudget" value="20"/></attributes></step>
      </steps></upgrade>
    </upgrades>)");
    // The hardcore file gets a budget of its own, so the money also tells which file was read.
    // With the upgrades applied it would be 480 instead of 400.
    mWorld.WriteLevel(0, 0, true, SmallLevelWith("<budget>250", "<budget>400"));
    const struct
    {
        int mMode;
        int mMoney;
        float mLives;
        const wchar_t* mPath;
    } cases[] = {
        {1, 300, 29.0f, L"ostrel/levels_normal/level_01_01.xml"}, // 250 + 0.2 x 250
        {3, 400, 1.0f, L"ostrel/levels_hardcore/level_01_01.xml"},
    };
    OstrelMap& map = Start();
    // Upgrade levels count from 0: level 0 already gives the effect of the first step.
    mWorld.Progress().setUpgradeLevel(10, 0);
    mWorld.Progress().setUpgradeLevel(11, 0);
    for (const auto& test : cases)
    {
        map.mGameMode = test.mMode;
        map.startLevel();
        EXPECT_EQ(map.mLevelPath, test.mPath);
        EXPECT_EQ(map.mWallet->mMoney, test.mMoney) << test.mMode;
        EXPECT_EQ(map.mWallet->mStartMoney, test.mMoney) << test.mMode;
        EXPECT_EQ(map.mLives, test.mLives) << test.mMode;
        EXPECT_EQ(map.mMaxLives, test.mLives) << test.mMode;
    }
}

TEST_F(LevelTest, SpotsShowTheirSpritesAndBoughtSpotsShowAsOwned)
{
    OstrelMap& map = Start();
    // Spot names are "#" and the index in the file, so this is the gem-priced spot. The record has
    // to exist before the level starts, since ownership is settled while the spots are built.
    mWorld.Progress().addOwnedSpot(L"#1", 0, 0);
    map.startLevel();
    const auto& clickable = map.mScene->getClickable();
    ASSERT_EQ(clickable.size(), 3u);
    const render::Image* owned =
        OstrelResources::Instance()->findFrame(L"ostrel/spots", L"spots/s", L"")->mImage;
    // The other two spots have no price, so they count as owned without a purchase and show the
    // same sprite.
    for (const SpotEntry* entry : clickable)
    {
        EXPECT_EQ(entry->mImage, owned) << entry->mName;
        EXPECT_TRUE(entry->mSpot->mOwned) << entry->mName;
    }
    // The spot stands at (300, 250); its sprite's corner lies 20 units to the left and 20 above.
    EXPECT_EQ(clickable[0]->mRect.x, 280.0f);
    EXPECT_EQ(clickable[0]->mRect.y, 230.0f);
}

TEST_F(LevelTest, ASpotBoughtInAnotherLevelIsNotOwnedHere)
{
    OstrelMap& map = Start();
    // The last argument is the level index: the purchase belongs to level 1, while level 0 is
    // played.
    mWorld.Progress().addOwnedSpot(L"#1", 0, 1);
    map.startLevel();
    const SpotEntry& gemSpot = *map.mScene->getClickable()[1];
    EXPECT_FALSE(gemSpot.mSpot->mOwned);
    EXPECT_EQ(gemSpot.mImage,
              OstrelResources::Instance()->findFrame(L"ostrel/spots", L"spots/p", L"")->mImage);
    // The spot has three multipliers, but damage_mult is 1 and changes nothing, so just
    // radius_mult 1.2 and income_mult 2 get an icon.
    EXPECT_EQ(gemSpot.mSpot->mBoostIcons.size(), 2u);
}

// A tower standing on a spot at level start costs nothing and opens no gem
// offer: the money and the spending stay as the budget left them.
TEST_F(LevelTest, ATowerPlacedAtTheStartIsFree)
{
    OstrelMap& map = StartLevel();
    ASSERT_EQ(mWorld.mCombat.mTowers.size(), 1u);
    const test::FakeTower& tower = *mWorld.mCombat.mTowers[0];
    EXPECT_EQ(tower.mProto->mId, 10000);
    EXPECT_EQ(tower.mX, 600.0f);
    EXPECT_EQ(tower.mY, 300.0f);
    // The tower points to the very entry in the scene's clickable list, not to an equal one. That
    // entry is hidden while the tower stands on it.
    EXPECT_EQ(tower.mSpotEntry, map.mScene->getClickable()[2]);
    EXPECT_FALSE(map.mScene->getClickable()[2]->mVisible);
    EXPECT_EQ(map.mWallet->mMoney, 250);
    EXPECT_EQ(map.mWallet->mSpent, 0);
    EXPECT_EQ(map.getScreenState(), kStatePlaying);

    // A restart places it again, free again.
    map.restartLevel();
    // One tower, not two: the restart clears the old one before placing it again.
    EXPECT_EQ(mWorld.mCombat.mTowers.size(), 1u);
    EXPECT_EQ(map.mWallet->mMoney, 250);
}

TEST_F(LevelTest, TheUnlocksOfTheLevelShowTheirMessageOrTheTitle)
{
    // A row holds episode, level and ids. The first row is for level 1, so level 0 shows its
    // title. The second matches and shows the message in place of the title. With -1 neither
    // appears.
    const struct
    {
        const char* mUnlocks;
        int mTitles;
        std::vector<std::wstring> mMessages;
    } cases[] = {
        {"0;1;10000\n", 1, {}},
        {"0;0;10000,3000\n", 0, {L"showUnlockMessage 10000 3000"}},
        {"0;0;-1\n", 0, {}},
    };
    for (const auto& test : cases)
    {
        // A new world starts the title count and the HUD record from nothing, and the unlocks are
        // written before its controller starts.
        test::LevelWorld world;
        world.WriteSmallData();
        world.WriteLevel(0, 0, false, kSmallLevel);
        world.mData.Write("ostrel/unlocks.csv", test.mUnlocks);
        world.Start().startLevel();
        EXPECT_EQ(world.mBoard.mLevelTitles, test.mTitles) << test.mUnlocks;
        EXPECT_EQ(world.mHud.Starting(L"showUnlockMessage"), test.mMessages) << test.mUnlocks;
    }
}

TEST_F(LevelTest, ALiWithoutASafeSceneFolderLeavesTheLevelWithoutBackground)
{
    OstrelMap& map = Start();
    // The first folder lies outside /ostrel/data/, and the second starts inside but climbs out
    // through "..". Unlike a missing li, neither stops the level from being played.
    for (const char* li : {"/scenes/test/", "/ostrel/data/../../scenes/test/"})
    {
        WriteLevel(SmallLevelWith("/ostrel/data/scenes/test/", li));
        map.startLevel();
        EXPECT_EQ(map.getScreenState(), kStatePlaying) << li;
        std::vector<std::wstring> names = DrawListNames(*map.mScene);
        std::erase(names, L"##");
        // The spots come from the level file, not the scene folder, so they stay.
        EXPECT_EQ(names, (std::vector<std::wstring>{L"#0", L"#1", L"#2"})) << li;
        EXPECT_TRUE(map.mDecorations->getDecorations().empty());
    }
    // Only a trailing '/' is dropped from the folder.
    WriteLevel(SmallLevelWith("/ostrel/data/scenes/test/", "/ostrel/data/scenes/test"));
    map.startLevel();
    // 3 spots, 4 layers (fx/a, fx/b, ground, $tree) and 2 boost icons, which are not taken out
    // here.
    EXPECT_EQ(map.mScene->getDrawList().size(), 3u + 4u + 2u);
}

} // namespace
