/*
 * Follows units through a level: how spawnUnit gives them a route, a layer and innate modifiers or
 * refuses them, how carriers release passengers, what an arrival at the goal costs, and how nearby
 * units affect towers. SetUp starts the small level, Entry adds to its first wave, and Spawn sends
 * such an entry through the map. The outcome is read from the fake unit, its entry and the
 * recording combat. Tests that change the level, a sheet or the mode must call startLevel again.
 */
#include "Core/Base/Random.h"
#include "Src/ostrel/Content/OstrelAnimatedSprite.h"
#include "Src/ostrel/Content/SpriteList.h"
#include "Src/ostrel/Controller/WaveSchedule.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Tables/ObjectProto.h"
#include "Tests/Src/ostrel/Controller/LevelFixture.h"

#include <gtest/gtest.h>

namespace
{

using test::FakeEntry;
using test::FakeUnit;

class SpawnTest : public test::LevelTest
{
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        mMap = &StartLevel();
    }

    // An entry of the level's wave.
    FakeEntry& Entry(int unitId, float y = -65.0f)
    {
        // Throws if the level has no wave, so a broken level file shows up here.
        auto& entries = mWorld.mCombat.mWaves.at(0).mEntries;
        // Entries are held by pointer, so a reference returned earlier stays valid when the list
        // grows.
        entries.push_back(std::make_unique<FakeEntry>());
        entries.back()->mUnitId = unitId;
        entries.back()->mY = y;
        return *entries.back();
    }
    // The cast relies on the combat fake making FakeUnit objects. A refused spawn passes through
    // it as null, so a test that may get null has to check first.
    FakeUnit* Spawn(int unitId, int spawn = 0)
    {
        return static_cast<FakeUnit*>(
            mMap->spawnUnit(Entry(unitId), mMap->mPoints->findPoint(spawn)));
    }

    OstrelMap* mMap = nullptr;
};

TEST_F(SpawnTest, AWalkerGetsItsRouteFirstLinkAndLayer)
{
    FakeUnit* unit = Spawn(0);
    ASSERT_NE(unit, nullptr);
    // The path lists point ids, and index 0 puts the unit on the link from point 0 to point 1,
    // which is 200 long.
    EXPECT_EQ(unit->mPath, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(unit->mPathIndex, 0);
    EXPECT_NEAR(unit->mLinkLength, 200.0f, 0.01f);
    EXPECT_EQ(unit->mUpper, 0.0f);
    EXPECT_TRUE(unit->mInnate.empty());
    EXPECT_EQ(unit->mEntry->mSpawned, 1);

    // Spawned on the bridge point, it is drawn in the upper layer.
    FakeUnit* onBridge = Spawn(0, 1);
    ASSERT_NE(onBridge, nullptr);
    EXPECT_EQ(onBridge->mPath, (std::vector<int>{1, 2}));
    // The layer is a number, 0 for the ground and 1 for the upper one, and is taken from the spawn
    // point.
    EXPECT_EQ(onBridge->mUpper, 1.0f);
}

// A straight walker heads for the goal from where it spawns: no links.
TEST_F(SpawnTest, AStraightWalkerGoesFromItsSpawnStraightToTheGoal)
{
    FakeUnit* flyer = Spawn(2);
    ASSERT_NE(flyer, nullptr);
    // Point 1 is skipped, so the path is just start and goal. With no link under it, the unit's
    // link length stays 0.
    EXPECT_EQ(flyer->mPath, (std::vector<int>{0, 2}));
    EXPECT_EQ(flyer->mPosition, (math::Point3{0.0f, 100.0f, 0.0f}));
    EXPECT_EQ(flyer->mDrawPosition, flyer->mPosition);
    EXPECT_EQ(flyer->mLinkLength, 0.0f);
}

TEST_F(SpawnTest, InnateAbilitiesGiveTheirModifiersInOrder)
{
    // Seeds the generator so that the random delay of the summoner is the same in each run.
    math::Random(3);
    FakeUnit* shaman = Spawn(5);
    ASSERT_NE(shaman, nullptr);
    // Has to hold before the entries are read by index.
    ASSERT_EQ(shaman->mInnate.size(), 6u);
    const InnateModifier order[] = {InnateModifier::HasteArea, InnateModifier::InvisibleArea,
                                    InnateModifier::Invisible, InnateModifier::Regen,
                                    InnateModifier::Healer,    InnateModifier::Shaman};
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(shaman->mInnate[i].first, order[i]) << i;
    }
    EXPECT_EQ(shaman->mInnate[0].second, 2.0f); // the cooldown
    // The summoner's first portal comes between one and two cooldowns in.
    EXPECT_GE(shaman->mInnate[5].second, 2.0f);
    // With the cooldown of 2 the range is 2 to 4; the bounds are checked, not the drawn value, so
    // another generator would pass as well.
    EXPECT_LE(shaman->mInnate[5].second, 4.0f);
}

// A unit with nowhere to go is never made; its entry is done without reward.
TEST_F(SpawnTest, AUnitWithoutARouteIsNotSpawned)
{
    const struct
    {
        const char* mWhat;
        std::string mLevel;
        int mUnit;
        int mSpawn;
    } cases[] = {
        {"no goal", SmallLevelWith(" goal=\"1\"", ""), 0, 0},
        {"no goal, straight", SmallLevelWith(" goal=\"1\"", ""), 2, 0},
        {"the goal out of reach",
         SmallLevelWith("<link sid=\"1\" eid=\"2\" anchor_x=\"300\" anchor_y=\"100\"/>", ""), 0, 0},
        {"spawned at the goal", test::kSmallLevel, 0, 2},
        {"no spawn point", test::kSmallLevel, 0, 7},
        {"an unknown unit", test::kSmallLevel, 99, 0},
    };
    for (const auto& test : cases)
    {
        // The level file must be written before startLevel, which reads it.
        WriteLevel(test.mLevel);
        mMap->startLevel();
        const size_t units = mWorld.mCombat.mUnits.size();
        FakeEntry& entry = Entry(test.mUnit);
        // Point 7 is not in the level, so in that case spawnUnit gets what findPoint returns for
        // an unknown id.
        EXPECT_EQ(mMap->spawnUnit(entry, mMap->mPoints->findPoint(test.mSpawn)), nullptr)
            << test.mWhat;
        EXPECT_EQ(mWorld.mCombat.mUnits.size(), units) << test.mWhat;
        // The entry ends as killed and counts as spawned once, so it is finished rather than
        // waiting to be tried again.
        EXPECT_EQ(entry.mState, WaveEntryView::kKilled) << test.mWhat;
        EXPECT_EQ(entry.mSpawned, 1) << test.mWhat;
    }
    EXPECT_NE(mWorld.mLog.find(L"Unit 0 has no way from point 0 to a goal; it is not spawned"),
              std::wstring::npos);
}

// Passengers start on the carrier's link just behind it, a tenth apart.
TEST_F(SpawnTest, CarriersReleaseTheirPassengersBehindThem)
{
    // From 0.97 the first passenger starts 0.12 further back, at 0.85. From 0.05 that would be
    // -0.07, so it starts at 0 instead. The others follow in steps of 0.1, and the last may lie
    // beyond the link's end, as 1.05 does.
    const struct
    {
        float mFraction;
        std::vector<float> mFractions;
    } cases[] = {{0.05f, {0.0f, 0.1f, 0.2f}}, {0.97f, {0.85f, 0.95f, 1.05f}}};
    for (const auto& test : cases)
    {
        FakeUnit* carrier = Spawn(0, 0);
        ASSERT_NE(carrier, nullptr);
        // The values from here on are set by hand and differ from those of a fresh spawn, so a
        // passenger holding them must have got them from the carrier.
        carrier->mEntry->mY = -100.0f;
        carrier->mTier = 1;
        carrier->mPathIndex = 1;
        carrier->mLinkProgress = test.mFraction;
        carrier->mLinkLength = 123.0f;
        carrier->mLinkTime = 4.0f;
        carrier->mPosition = {250.0f, 100.0f, 0.0f};
        // New units are added at the end, so this count is also the index of the first passenger.
        const size_t before = mWorld.mCombat.mUnits.size();
        mMap->spawnCarriedUnits(*carrier, 3);
        ASSERT_EQ(mWorld.mCombat.mUnits.size(), before + 3);
        for (size_t i = 0; i < 3; ++i)
        {
            const FakeUnit& child = *mWorld.mCombat.mUnits[before + i];
            EXPECT_NEAR(child.mLinkProgress, test.mFractions[i], 1e-6f) << test.mFraction;
            EXPECT_EQ(child.mPath, carrier->mPath);
            EXPECT_EQ(child.mPathIndex, 1);
            EXPECT_EQ(child.mLinkLength, 123.0f);
            EXPECT_EQ(child.mLinkTime, 4.0f);
            EXPECT_EQ(child.mPosition, carrier->mPosition);
            const WaveEntryView& entry = *child.mEntry;
            EXPECT_EQ(entry.mUnitId, OstrelMap::kCarriedUnitId);
            EXPECT_EQ(entry.mTier, 2); // the carrier's tier row, 1, plus one
            EXPECT_EQ(entry.mX, -1.0f);
            EXPECT_EQ(entry.mY, -100.0f); // the carrier's lane
            EXPECT_TRUE(entry.mAddedAtRunTime);
            EXPECT_EQ(child.mProto->mId, 1101);
        }
    }
    const size_t units = mWorld.mCombat.mUnits.size();
    // A count of zero is allowed and must add nothing.
    mMap->spawnCarriedUnits(*mWorld.mCombat.mUnits[0], 0);
    EXPECT_EQ(mWorld.mCombat.mUnits.size(), units);
}

TEST_F(SpawnTest, WithoutThePassengerUnitACarrierLeavesNone)
{
    // Replaces the sheet with one that has only the walker; the restart below makes the game read
    // it.
    mWorld.mData.Write("ostrel/units_sheet.csv", "id;name;parent;type;strength\n0;walker;-1;0;1\n");
    mMap->startLevel();
    FakeUnit* carrier = Spawn(0);
    mMap->spawnCarriedUnits(*carrier, 3);
    // The one unit is the carrier itself.
    EXPECT_EQ(mWorld.mCombat.mUnits.size(), 1u);
    EXPECT_NE(mWorld.mLog.find(L"The sheets have no unit 11; a carrier leaves no passengers"),
              std::wstring::npos);
}

// Reaching the goal costs the unit's strength in lives, once; at none left
// the level is lost, and later arrivals are only counted.
TEST_F(SpawnTest, UnitsAtTheGoalCostLivesUntilNoneAreLeft)
{
    const struct
    {
        int mMode;
        float mLives;
        int mUnit;
        float mLivesAfter;
        int mState;
    } cases[] = {
        {1, 25.0f, 1, 22.0f, kStatePlaying},
        {1, 2.0f, 1, 0.0f, kStateLost},  // strength 3 against 2 lives
        {3, 1.0f, 0, 0.0f, kStateLost},  // hardcore: the first one loses
        {1, 0.0f, 1, 0.0f, kStatePlaying}, // nothing left to lose
    };
    for (const auto& test : cases)
    {
        mMap->mGameMode = test.mMode;
        // The mode has to be known when the level starts, while the lives are set afterwards so
        // that the start cannot overwrite the case's value.
        mMap->startLevel();
        mMap->mLives = test.mLives;
        const size_t windows = mWorld.mHud.mResultWindows.size();
        FakeUnit* unit = Spawn(test.mUnit);
        unit->mDrawPosition = {390.0f, 100.0f, 0.0f};
        mMap->onUnitReachedGoal(*unit);
        mMap->onUnitReachedGoal(*unit); // counted once
        // Lives stop at zero: 25 - 3 leaves 22, but 2 - 3 gives 0 and not -1.
        EXPECT_EQ(mMap->mLives, test.mLivesAfter) << test.mMode << " " << test.mLives;
        EXPECT_EQ(mMap->getScreenState(), test.mState) << test.mLives;
        // A result window opens only when this arrival loses the level. With no lives at the start
        // the state stays as it was and no window appears.
        EXPECT_EQ(mWorld.mHud.mResultWindows.size(),
                  windows + (test.mState == kStateLost ? 1 : 0));
        EXPECT_EQ(unit->mInPlay, 0);
        EXPECT_TRUE(unit->mReachedGoal);
        EXPECT_EQ(unit->mEntry->mState, WaveEntryView::kReachedGoal);
        const int strength = test.mUnit == 1 ? 3 : 1;
        // The full strength is counted even where fewer lives were left to take, so 3 is expected
        // against 2 lives. Exact totals in each case also mean that startLevel resets the wallet.
        EXPECT_EQ(mMap->mWallet->mLeakedStrength, strength);
        EXPECT_EQ(mMap->mWallet->mLeakedCount, 1);
    }
}

TEST_F(SpawnTest, AUnitThatGoesIsForgottenByEverythingThatPointedAtIt)
{
    FakeUnit* unit = Spawn(0);
    unit->mDrawPosition = {120.0f, 90.0f, 0.0f};
    mMap->mSelectedUnit = unit;
    // After the marker is handed to the effects the test does not delete it. It is read again
    // below, so forgetting the unit must detach the sprite and not remove it.
    auto* marker = new OstrelAnimatedSprite(L"ostrel/enemy_spot");
    marker->follow(unit);
    mMap->mSpriteEffects->add(marker);

    mMap->forgetUnit(*unit);
    EXPECT_EQ(mMap->mSelectedUnit, nullptr);
    EXPECT_EQ(marker->mFollow, nullptr);
    // The map passes the news on to the combat as its last recorded call.
    EXPECT_EQ(mWorld.mCombat.mCalls.back(), "forgetUnit 0");
}

// Blockers and debuffers reach half their "r" (100 here); a unit that is
// held in place, dying, or a tower under the boost spell is spared.
TEST_F(SpawnTest, NearbyBlockersAndDebuffersHoldTowersBack)
{
    const struct
    {
        const char* mWhat;
        int mUnit;
        float mDistance;
        bool mHeld;
        int mState;
        bool mBoosted;
        bool mBlocked;
        bool mDebuffed;
    } cases[] = {
        {"a blocker in reach", 3, 50.0f, false, UnitView::kWalking, false, true, false},
        {"a blocker out of reach", 3, 50.5f, false, UnitView::kWalking, false, false, false},
        {"a held blocker", 3, 10.0f, true, UnitView::kWalking, false, false, false},
        {"a dying blocker", 3, 10.0f, false, UnitView::kDying, false, false, false},
        {"a boosted tower", 3, 10.0f, false, UnitView::kWalking, true, false, false},
        {"a debuffer in reach", 4, 50.0f, false, UnitView::kWalking, false, false, true},
        {"a debuffer out of reach", 4, 51.0f, false, UnitView::kWalking, false, false, false},
        {"a walker", 0, 1.0f, false, UnitView::kWalking, false, false, false},
    };
    for (const auto& test : cases)
    {
        // Removes the unit of the previous case, which would otherwise still stand near the tower.
        mWorld.mCombat.mUnits.clear();
        FakeUnit* unit = Spawn(test.mUnit);
        // The distance is laid out along x only: 50 puts the unit at 550. Half of 100 is the reach
        // and the limit itself is included, so 50 works and 50.5 does not.
        unit->mDrawPosition = {600.0f - test.mDistance, 300.0f, 0.0f};
        // A unit counts as held when the reduction equals its whole speed. The other cases carry a
        // reduction of 5, so merely being slowed does not stop the effect.
        unit->mSpeedReduction = test.mHeld ? unit->mProto->mSpeed : 5.0f;
        unit->mState = test.mState;
        test::FakeTower tower;
        tower.mX = 600.0f;
        tower.mY = 300.0f;
        tower.mBoosted = test.mBoosted;
        EXPECT_EQ(mMap->isTowerBlocked(tower), test.mBlocked) << test.mWhat;
        EXPECT_EQ(mMap->isTowerDebuffed(tower), test.mDebuffed) << test.mWhat;
    }
}

TEST_F(SpawnTest, TheWaveScheduleListsEachEntrysSecondsToGo)
{
    WaveScheduleView schedule;
    schedule.mDelay = 3.0f;
    schedule.mWaves = {{5, 2.0f, {{0, 0.0f}, {1, 90.0f}}}, {4, 0.0f, {{7, 45.0f}}}};
    // Each wave gives one line, and each entry appears as its id with the seconds in brackets,
    // followed by a comma and a blank. The entry at 0 of the first wave comes when the delay of 3
    // is over, hence 0(3).
    EXPECT_EQ(waveScheduleLines(schedule),
              (std::vector<std::wstring>{L"0(3), 1(5), ", L"7(8), "}));
}

} // namespace
