#include "Src/ostrel/Controller/OstrelMap.h"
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
    int mRewards = 0;
    int mLeaks = 0;
    int mState = kStatePlaying;
    bool mDefeatFrameClaimedVictory = false;
};

// The first level of the generated data set played at a fixed frame time:
// a wave driver spawns each wave's entries at their times, one wave after
// the other; units walk their lanes with the map's own lane walking; every
// unit but each killEvery-th one is killed after walking for three seconds.
// The driver declares victory once the last wave is over and no unit is
// left; it also claims one in the frame a defeat happens, as a wave manager
// whose last wave ended in that frame would, and that must not count.
class LevelSimulation
{
public:
    LevelSimulation(test::LevelWorld& world, int killEvery)
        : mWorld(world), mMap(world.Map()), mKillEvery(killEvery)
    {
    }

    Outcome run()
    {
        for (const auto& wave : mWorld.mCombat.mWaves)
        {
            mOutcome.mEntries += int(wave.mEntries.size());
        }
        for (int frame = 0; frame < 60 * 60 * 20 && mMap.getScreenState() == kStatePlaying;
             ++frame)
        {
            step();
        }
        mOutcome.mState = mMap.getScreenState();
        return mOutcome;
    }

private:
    struct Walker
    {
        std::vector<PathSample*> mLane;
        float mAge = 0.0f;
        bool mDoomed = false;
    };

    int offsetOf(const UnitView& unit) const { return laneOffsetForY(unit.mEntry->mY); }

    void spawnDueEntries()
    {
        if (mWave >= mWorld.mCombat.mWaves.size())
        {
            return;
        }
        auto& wave = mWorld.mCombat.mWaves[mWave];
        const OstrelPoint* spawn = wave.mSpawner == -1 ? mMap.mPoints->findSpawnPoint()
                                                       : mMap.mPoints->findPoint(wave.mSpawner);
        for (const auto& entry : wave.mEntries)
        {
            if (entry->mSpawned != 0 || float(wave.mTimeout) + entry->mX / 45.0f > mWaveClock)
            {
                continue;
            }
            UnitView* unit = mMap.spawnUnit(*entry, spawn);
            ASSERT_NE(unit, nullptr);
            entry->mState = WaveEntryView::kSpawned;
            ++mOutcome.mSpawns;
            Walker& walker = mWalkers[unit];
            walker.mLane = mMap.lanePath(test::linkOfUnit(mMap, *unit), offsetOf(*unit));
            walker.mDoomed = mOutcome.mSpawns % mKillEvery != 0;
            mOutcome.mLanesMissing += walker.mLane.empty() ? 1 : 0;
        }
    }

    void walk(UnitView& unit, Walker& walker)
    {
        const int link = unit.mPathIndex;
        if (test::walkLane(mMap, unit, walker.mLane, kFrame))
        {
            ++mOutcome.mLeaks;
        }
        else if (unit.mPathIndex != link)
        {
            mOutcome.mLanesMissing += walker.mLane.empty() ? 1 : 0;
        }
    }

    void kill(UnitView& unit)
    {
        const int reward = int(unit.getProto()->mCost);
        mMap.mWallet->addKillReward(reward, unit.mDrawPosition);
        mOutcome.mRewards += reward;
        ++mOutcome.mKills;
        unit.mState = UnitView::kDying;
        unit.mInPlay = 0;
    }

    void step()
    {
        const bool playing = mMap.getScreenState() == kStatePlaying;
        mWaveClock += kFrame;
        spawnDueEntries();
        for (UnitView* unit : mWorld.mCombat.getUnits())
        {
            Walker& walker = mWalkers[unit];
            walker.mAge += kFrame;
            if (walker.mDoomed && walker.mAge >= 3.0f)
            {
                kill(*unit);
            }
            else if (unit->mInPlay != 0)
            {
                walk(*unit, walker);
            }
        }
        for (UnitView* unit : mWorld.mCombat.getUnits())
        {
            if (unit->mInPlay == 0)
            {
                mWalkers.erase(unit);
            }
        }
        mWorld.mCombat.removeUnitsOutOfPlay(mMap);
        mMap.mWallet->update(kFrame);
        if (playing && mMap.getScreenState() == kStateLost)
        {
            // The wave manager runs after the units in the same frame.
            mMap.onVictory();
            mOutcome.mDefeatFrameClaimedVictory = true;
        }
        endWave();
    }

    void endWave()
    {
        if (mWave < mWorld.mCombat.mWaves.size())
        {
            for (const auto& entry : mWorld.mCombat.mWaves[mWave].mEntries)
            {
                if (entry->mState != WaveEntryView::kKilled &&
                    entry->mState != WaveEntryView::kReachedGoal)
                {
                    return;
                }
            }
            ++mWave;
            mWaveClock = 0.0f;
        }
        if (mWave >= mWorld.mCombat.mWaves.size() && mWorld.mCombat.mUnits.empty())
        {
            mMap.onVictory();
        }
    }

    test::LevelWorld& mWorld;
    OstrelMap& mMap;
    int mKillEvery;
    size_t mWave = 0;
    float mWaveClock = 0.0f;
    std::map<const UnitView*, Walker> mWalkers;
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
        OstrelMap& map = mWorld.Start();
        map.mGameMode = mode;
        map.startLevel();
        EXPECT_EQ(map.getScreenState(), kStatePlaying);
        mStartMoney = map.mWallet->mMoney;
        outcome = LevelSimulation(mWorld, killEvery).run();
        std::cout << "mode " << mode << ": " << outcome.mSpawns << " spawns, " << outcome.mKills
                  << " kills, " << outcome.mLeaks << " leaks, leaked strength "
                  << map.mWallet->mLeakedStrength << ", money " << map.mWallet->mMoney
                  << " (start " << mStartMoney << ", rewards " << outcome.mRewards << ", combo "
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
    EXPECT_EQ(outcome.mKills + outcome.mLeaks, outcome.mSpawns);
    EXPECT_GT(outcome.mLeaks, 0);
    EXPECT_EQ(wallet.mKillMoney, outcome.mRewards);
    EXPECT_EQ(wallet.mMoney, mStartMoney + outcome.mRewards + wallet.mComboBonus);
    EXPECT_GT(wallet.mComboBonus, 0);
    EXPECT_EQ(wallet.mLeakedCount, outcome.mLeaks);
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
    EXPECT_EQ(outcome.mLeaks, 1);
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
