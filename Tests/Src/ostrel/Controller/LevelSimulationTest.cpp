#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/OstrelWaves.h"
#include "Src/ostrel/Combat/WaveManager.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Ports/CombatPort.h"
#include "Src/ostrel/Ports/TowerView.h"
#include "Src/ostrel/Map/LaneGeometry.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Progress/GameMode.h"
#include "Src/ostrel/Tables/ObjectProto.h"
#include "Tests/Src/ostrel/Fakes/LevelWorld.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace
{

constexpr float kFrame = 1.0f / 60.0f;

// What a played level came to.
struct Outcome
{
    int mSpawns = 0;
    int mEntries = 0;
    int mLanesMissing = 0;
    int mKills = 0;
    int mWipeAwards = 0;
    int mState = kStatePlaying;
    bool mDefeatFrameClaimedVictory = false;
};

// The first level of the generated data set played through the controller's
// frame at a fixed frame time, with its own wave manager and enemy units:
// the waves spawn their entries, the units walk their lanes, and every unit
// but each killEvery-th one is struck down after walking for three seconds.
// In the frame a defeat happens a victory is claimed as well, as a wave
// manager whose last wave ended in that frame would, and that must not
// count.
class LevelSimulation
{
public:
    LevelSimulation(test::LevelWorld& world, int killEvery)
        : mWorld(world), mMap(world.Map()), mKillEvery(killEvery)
    {
    }

    Outcome run()
    {
        for (int frame = 0; frame < 60 * 60 * 20 && mMap.getScreenState() == kStatePlaying;
             ++frame)
        {
            step();
        }
        // Entries added at run time (passengers) count too.
        for (const auto& wave : mWorld.Waves().getWaves())
        {
            mOutcome.mEntries += int(wave->mEntries.size());
            mOutcome.mWipeAwards += wave->mWipeAwardPaid ? wave->mWipeAward : 0;
        }
        mOutcome.mState = mMap.getScreenState();
        return mOutcome;
    }

private:
    struct Walker
    {
        float mAge = 0.0f;
        bool mDoomed = false;
        bool mStruck = false;
    };

    // A unit seen for the first time: its first link must have a lane.
    Walker& follow(const UnitView& unit)
    {
        auto [found, isNew] = mWalkers.try_emplace(unit.mEntry);
        Walker& walker = found->second;
        if (isNew)
        {
            ++mOutcome.mSpawns;
            walker.mDoomed = mOutcome.mSpawns % mKillEvery != 0;
            const bool walksLanes = unit.mPath.size() >= 2 && !unit.getProto()->mStraight;
            if (walksLanes &&
                mMap.findLanePath(unit.mPath[0], unit.mPath[1], laneOffsetForY(unit.mEntry->mY))
                    .empty())
            {
                ++mOutcome.mLanesMissing;
            }
        }
        return walker;
    }

    void step()
    {
        const bool playing = mMap.getScreenState() == kStatePlaying;
        mMap.update(kFrame);
        for (UnitView* view : mWorld.Waves().getUnits())
        {
            Walker& walker = follow(*view);
            walker.mAge += kFrame;
            if (walker.mDoomed && !walker.mStruck && walker.mAge >= 3.0f && view->isLive())
            {
                static_cast<OstrelUnit*>(view)->damage(1.0e9f);
                walker.mStruck = true;
                ++mOutcome.mKills;
            }
        }
        if (playing && mMap.getScreenState() == kStateLost)
        {
            mMap.onVictory();
            mOutcome.mDefeatFrameClaimedVictory = true;
        }
    }

    test::LevelWorld& mWorld;
    OstrelMap& mMap;
    int mKillEvery;
    std::map<const WaveEntryView*, Walker> mWalkers;
    Outcome mOutcome;
};

class LevelSimulationTest : public testing::Test
{
protected:
    // Plays the first level in the mode; false when there is no data set.
    bool Play(int mode, int killEvery, Outcome& outcome)
    {
        if (!mWorld.CopyGeneratedData())
        {
            return false;
        }
        OstrelMap& map = mWorld.StartFight();
        map.mResourcesLoaded = true;
        map.mGameMode = mode;
        map.startLevel();
        EXPECT_EQ(map.getScreenState(), kStatePlaying);
        // Only the scripted strikes kill: the tower the level places is sold.
        for (TowerView* tower : map.getServices().mCombat->getTowers())
        {
            map.sellTower(*tower);
        }
        mStartMoney = map.mWallet->mMoney;
        outcome = LevelSimulation(mWorld, killEvery).run();
        std::cout << "mode " << mode << ": " << outcome.mSpawns << " spawns, " << outcome.mKills
                  << " kills, " << map.mWallet->mLeakedCount << " leaks, leaked strength "
                  << map.mWallet->mLeakedStrength << ", money " << map.mWallet->mMoney
                  << " (start " << mStartMoney << ", kills " << map.mWallet->mKillMoney << ", combo "
                  << map.mWallet->mComboBonus << "), lives " << map.mLives << ", "
                  << (outcome.mState == kStateWon ? "victory" : "defeat") << "\n";
        return true;
    }

    test::LevelWorld mWorld;
    int mStartMoney = 0;
};

TEST_F(LevelSimulationTest, ALevelPlayedToItsEndAddsUp)
{
    Outcome outcome;
    if (!Play(1, 3, outcome))
    {
        GTEST_SKIP() << "no generated data root";
    }
    const OstrelMap& map = mWorld.Map();
    const LevelWallet& wallet = *map.mWallet;
    EXPECT_EQ(outcome.mLanesMissing, 0);
    EXPECT_EQ(outcome.mSpawns, outcome.mEntries);
    EXPECT_EQ(outcome.mKills + wallet.mLeakedCount, outcome.mSpawns);
    EXPECT_GT(wallet.mLeakedCount, 0);
    EXPECT_GT(wallet.mKillMoney, 0);
    EXPECT_EQ(wallet.mMoney,
              mStartMoney + wallet.mKillMoney + wallet.mComboBonus + outcome.mWipeAwards);
    EXPECT_GT(wallet.mComboBonus, 0);
    EXPECT_EQ(map.mLives, 25.0f - float(wallet.mLeakedStrength));
    EXPECT_EQ(outcome.mState, kStateWon);
    EXPECT_EQ(mWorld.mHud.Starting(L"pushResultWindow"),
              std::vector<std::wstring>{L"pushResultWindow victory"});
}

// With one life the first unit through loses the level, and the victory the
// driver claims in that frame does not count.
TEST_F(LevelSimulationTest, InHardcoreTheFirstLeakLosesTheLevel)
{
    Outcome outcome;
    if (!Play(kHardcoreMode, 1, outcome))
    {
        GTEST_SKIP() << "no generated data root";
    }
    EXPECT_EQ(outcome.mLanesMissing, 0);
    EXPECT_EQ(mWorld.Map().mWallet->mLeakedCount, 1);
    EXPECT_EQ(outcome.mState, kStateLost);
    EXPECT_TRUE(outcome.mDefeatFrameClaimedVictory);
    EXPECT_EQ(mWorld.Map().mLives, 0.0f);
    EXPECT_EQ(mWorld.mHud.Starting(L"pushResultWindow"),
              std::vector<std::wstring>{L"pushResultWindow defeat"});
}

// Left alone, the enemies of the whole level take every life there is.
TEST_F(LevelSimulationTest, UndefendedTheLevelIsLostWhenTheLivesRunOut)
{
    Outcome outcome;
    if (!Play(1, 1, outcome))
    {
        GTEST_SKIP() << "no generated data root";
    }
    const OstrelMap& map = mWorld.Map();
    EXPECT_EQ(outcome.mKills, 0);
    EXPECT_EQ(outcome.mState, kStateLost);
    EXPECT_EQ(map.mLives, 0.0f);
    EXPECT_GE(map.mWallet->mLeakedStrength, 25);
}

} // namespace
