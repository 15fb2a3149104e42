#include "Tests/Src/ostrel/Combat/WaveFixture.h"

#include <vector>

namespace
{

class WaveRunTest : public test::WaveFixture
{
};

TEST_F(WaveRunTest, AnEntrySpawnsWhenItsTimeReachesTheWaveClock)
{
    // Timeout 2.7 + 5 = 7; x 90 at scale 1 adds 2 s: due at 9.0. Steps of
    // 0.25 s reach 9.0 exactly, so the equal case is tested too.
    ASSERT_TRUE(load(R"(<waves timeout="2.7"><wave timeout="5">
        <unit id="1" x="90"/><unit id="2" x="45" y="-30"/></wave></waves>)"));
    step(1, 0.25f); // starts the wave
    ASSERT_EQ(mManager.getActiveWaves().size(), 1u);
    step(31, 0.25f); // wave clock 7.75
    EXPECT_TRUE(mWorld.mSpawns.empty());
    step(1, 0.25f); // 8.0: the x 45 entry
    ASSERT_EQ(mWorld.mSpawns.size(), 1u);
    EXPECT_EQ(mWorld.mSpawns[0].mUnitId, 2);
    step(3, 0.25f); // 8.75
    EXPECT_EQ(mWorld.mSpawns.size(), 1u);
    step(1, 0.25f); // 9.0
    ASSERT_EQ(mWorld.mSpawns.size(), 2u);
    EXPECT_EQ(mWorld.mSpawns[1].mUnitId, 1);
    EXPECT_EQ(mWorld.mSpawns[1].mPointId, 0);
    const auto& entries = mManager.getWaves()[0]->mEntries;
    EXPECT_EQ(entries[0]->mState, WaveEntry::kSpawned);
    EXPECT_EQ(entries[0]->mSpawned, 1);
    EXPECT_EQ(mManager.getWaves()[0]->mSpawnedCount, 2);
    EXPECT_EQ(mManager.getUnitList().size(), 2u);
}

TEST_F(WaveRunTest, TheScaleStretchesTheEntryTimes)
{
    ASSERT_TRUE(load(R"(<waves><wave scale="2"><unit id="1" x="45"/></wave></waves>)"));
    step(1, 0.5f);
    step(3, 0.5f); // 1.5
    EXPECT_TRUE(mWorld.mSpawns.empty());
    step(1, 0.5f); // 2.0 = 2 x 45 / 45
    EXPECT_EQ(mWorld.mSpawns.size(), 1u);
}

TEST_F(WaveRunTest, MainWavesRunInTurnWithTheirLinkedWaves)
{
    // Two main waves; the last wave is linked to the first one.
    ASSERT_TRUE(load(R"(<waves>
        <wave spawn="0"><unit id="1"/></wave>
        <wave spawn="5" timeout="2"><unit id="1"/></wave>
        <wave spawn="5" linked="0" timeout="1"><unit id="2" x="-45"/></wave></waves>)"));
    EXPECT_EQ(mManager.countMainWaves(), 2);
    step(1);
    ASSERT_EQ(mManager.getActiveWaves().size(), 2u);
    EXPECT_EQ(mManager.getActiveWaves()[1], mManager.getWaves()[2].get());
    // One marker per active wave at its spawn point; the hint time is the
    // earliest entry time without the scale: min(0, 1 - 1).
    const std::vector<std::pair<float, float>> markers = {{10.0f, 20.0f}, {30.0f, 40.0f}};
    EXPECT_EQ(mHint.mMarkers, markers);
    EXPECT_FLOAT_EQ(mHint.mTime, 0.0f);
    step(1);
    EXPECT_EQ(mWorld.mSpawns.size(), 2u);
    EXPECT_TRUE(mHint.mMarkers.empty()); // the hint's time has come

    removeAll(false);
    step(1); // removes them, and the waves are over in the same update
    EXPECT_EQ(events(L"wave_vanish_1"), 1);
    EXPECT_EQ(mManager.getNextWaveIndex(), 1);
    EXPECT_EQ(mManager.getFinishedWaves(), 1);
    EXPECT_TRUE(mManager.getActiveWaves().empty());
    EXPECT_FLOAT_EQ(mManager.getClock(), 0.0f);

    step(1); // the second main wave alone
    ASSERT_EQ(mManager.getActiveWaves().size(), 1u);
    EXPECT_EQ(mManager.getActiveWaves()[0], mManager.getWaves()[1].get());
    step(200);
    removeAll(true);
    step(1);
    EXPECT_EQ(events(L"wave_vanish_2"), 1);
    // The linked wave at the end is skipped with a wave-text refresh.
    step(1);
    EXPECT_EQ(mManager.getNextWaveIndex(), 3);
    EXPECT_EQ(mHud.count("refreshWaveText"), 3);
    EXPECT_EQ(mWorld.mVictories, 0);
    step(1);
    EXPECT_EQ(mWorld.mVictories, 1);
    step(5);
    EXPECT_EQ(mWorld.mVictories, 1);
}

TEST_F(WaveRunTest, TheWaveEndEventNamesTheListIndex)
{
    // A main wave at list index 2 behind two linked waves ends with "3".
    ASSERT_TRUE(load(R"(<waves>
        <wave linked="7"><unit id="1"/></wave><wave linked="7"><unit id="1"/></wave>
        <wave><unit id="1"/></wave></waves>)"));
    step(1);
    ASSERT_EQ(mManager.getNextWaveIndex(), 2);
    step(1);
    removeAll(false);
    step(2);
    EXPECT_EQ(events(L"wave_vanish_3"), 1);
    EXPECT_EQ(mManager.countMainWaves(), 1);
}

TEST_F(WaveRunTest, TutorialEventsOfTheSpawning)
{
    std::string xml = "<waves><wave>";
    for (int i = 0; i < 10; ++i)
        xml += "<unit id=\"1\" x=\"" + std::to_string(i * 45) + "\"/>";
    xml += "</wave></waves>";
    ASSERT_TRUE(load(xml));
    step(1, 0.5f);
    step(1, 0.5f); // clock 0.5: one spawn
    EXPECT_EQ(events(L"wave_1_spawned_0"), 1);
    step(1, 0.5f); // clock 1.0: two spawns, no more "spawned_0"
    EXPECT_EQ(events(L"wave_1_spawned_0"), 1);
    EXPECT_EQ(events(L"wave_1_spawned_2"), 1);
    step(14, 0.5f); // clock 8.0: nine spawns
    EXPECT_EQ(mWorld.mSpawns.size(), 9u);
    EXPECT_EQ(events(L"wave_1_spawned_10"), 1);
    step(2, 0.5f);
    EXPECT_EQ(mWorld.mSpawns.size(), 10u);
    EXPECT_EQ(events(L"wave_1_spawned_10"), 1);
}

struct AwardCase
{
    const char* name;
    bool oneReachesGoal;
    bool runtimeEntryKilled; // a run-time entry, killed last
    std::vector<int> money;
};

TEST_F(WaveRunTest, TheWipeAwardPaysOnceWhenEveryEntryWasKilled)
{
    const std::vector<AwardCase> cases = {
        {"every entry killed", false, false, {25}},
        {"one at the goal cancels it", true, false, {}},
        {"a run-time entry must be killed too", false, true, {25}},
    };
    for (const AwardCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        mWorld.mMoney.clear();
        ASSERT_TRUE(
            load(R"(<waves><wave wipeAward="25"><unit id="1"/><unit id="1"/></wave></waves>)"));
        step(2);
        ASSERT_EQ(mWorld.units().size(), 2u);
        OstrelWaveProto& wave = *mManager.getWaves()[0];
        if (c.runtimeEntryKilled)
        {
            WaveEntry* entry = wave.addRuntimeEntry();
            entry->mUnitId = 2;
            entry->mX = -1.0f;
            entry->mSpawned = 1;
            mWorld.spawnUnit(*entry, WavePoint{0, 0.0f, 0.0f});
        }
        std::vector<test::WaveFakeUnit*> units = mWorld.units();
        units[0]->mInPlay = 0;
        units[1]->mInPlay = 0;
        units[1]->mReachedGoal = c.oneReachesGoal;
        step(1);
        if (c.runtimeEntryKilled)
        {
            EXPECT_TRUE(mWorld.mMoney.empty());
            units[2]->mInPlay = 0;
            step(1);
        }
        EXPECT_EQ(mWorld.mMoney, c.money);
        mManager.restart();
    }
}

TEST_F(WaveRunTest, AWipedWaveDoesNotPayAgainForEntriesAddedAfterIt)
{
    // A shaman's portal adds entries to a wave already wiped: the later
    // kills must not pay the award again; a restart pays it anew.
    ASSERT_TRUE(load(R"(<waves><wave wipeAward="25"><unit id="1"/></wave>
                        <wave><unit id="1" x="9000"/></wave></waves>)"));
    for (int run = 0; run < 2; ++run)
    {
        mWorld.mMoney.clear();
        step(2);
        removeAll(false);
        step(1);
        EXPECT_EQ(mWorld.mMoney, std::vector<int>{25});
        OstrelWaveProto& wave = *mManager.getWaves()[0];
        WaveEntry* portal = wave.addRuntimeEntry();
        portal->mUnitId = 1;
        portal->mSpawned = 1;
        mWorld.spawnUnit(*portal, WavePoint{0, 0.0f, 0.0f});
        removeAll(false);
        step(1);
        EXPECT_EQ(mWorld.mMoney, std::vector<int>{25}) << run;
        mManager.restart();
    }
}

TEST_F(WaveRunTest, KilledUnitsDropGemsByChanceOrAlwaysUnderTheOverride)
{
    mWorld.addProto(3, 100); // always drops
    ASSERT_TRUE(load(R"(<waves><wave><unit id="1"/><unit id="1"/><unit id="3"/>
                        <unit id="3"/></wave></waves>)"));
    step(2);
    std::vector<test::WaveFakeUnit*> units = mWorld.units();
    units[3]->mReachedGoal = true; // never drops
    units[0]->mDrawPosition = {7.0f, 8.0f, 0.0f};
    mWorld.mDropChanceOverride = 1.0f; // the tutorial: every kill drops
    units[0]->mInPlay = 0;
    step(1);
    mWorld.mDropChanceOverride = 0.0f;
    units[1]->mInPlay = 0; // chance 0: no drop (the random number is above 0)
    units[2]->mInPlay = 0;
    units[3]->mInPlay = 0;
    step(1);
    ASSERT_EQ(mWorld.mCrystalls.size(), 2u);
    EXPECT_FLOAT_EQ(mWorld.mCrystalls[0].x, 7.0f);
    EXPECT_FLOAT_EQ(mWorld.mCrystalls[0].y, 8.0f);
    EXPECT_EQ(events(L"gem_dropped"), 2);
    EXPECT_EQ(mWorld.mForgotten.size(), 4u);
    EXPECT_TRUE(mManager.getUnitList().empty());
}

TEST_F(WaveRunTest, ResetKeepsAuthoredEntriesAndDropsRunTimeOnes)
{
    // An authored x of -1 is a legal time: a restart must keep that enemy.
    ASSERT_TRUE(load(R"(<waves><wave><unit id="1" x="-1"/><unit id="2" x="45"/></wave></waves>)"));
    step(200);
    OstrelWaveProto& wave = *mManager.getWaves()[0];
    WaveEntry* added = wave.addRuntimeEntry();
    added->mX = -1.0f;
    added->mSpawned = 1;
    ASSERT_EQ(wave.mEntries.size(), 3u);
    mManager.restart();
    ASSERT_EQ(wave.mEntries.size(), 2u);
    for (const auto& entry : wave.mEntries)
    {
        EXPECT_EQ(entry->mState, WaveEntry::kWaiting);
        EXPECT_EQ(entry->mSpawned, 0);
    }
    EXPECT_FLOAT_EQ(wave.mEntries[0]->mX, -1.0f);
    EXPECT_EQ(wave.mState, 0);
    EXPECT_FLOAT_EQ(wave.mClock, 0.0f);
    EXPECT_EQ(wave.mSpawnedCount, 0);
    EXPECT_TRUE(mManager.getUnitList().empty());
    EXPECT_EQ(mManager.getFinishedWaves(), 0);
    mWorld.mSpawns.clear();
    step(200);
    EXPECT_EQ(mWorld.mSpawns.size(), 2u);
}

TEST_F(WaveRunTest, VictoryWaitsForTheLastUnitAndNeverFollowsADefeat)
{
    ASSERT_TRUE(load(R"(<waves><group/></waves>)"));
    step(1);
    EXPECT_EQ(mWorld.mVictories, 1); // no waves: won in the first update

    ASSERT_TRUE(load(R"(<waves><wave><unit id="1"/></wave></waves>)"));
    mWorld.mVictories = 0;
    step(2);
    // A unit of a finished wave still walks (a portal's): no victory yet.
    mManager.getWaves()[0]->mEntries[0]->mState = WaveEntry::kKilled;
    step(3);
    EXPECT_EQ(mManager.getNextWaveIndex(), 1);
    EXPECT_EQ(mWorld.mVictories, 0);
    mWorld.mLives = 0.0f; // lost in this frame
    removeAll(true);
    step(3);
    EXPECT_EQ(mWorld.mVictories, 0);
    mWorld.mLives = 3.0f;
    step(1);
    EXPECT_EQ(mWorld.mVictories, 1);
}

TEST_F(WaveRunTest, AnUnresolvableEntryIsSkippedWithALogLine)
{
    ASSERT_TRUE(load(R"(<waves><wave spawn="5"><unit id="1"/><unit id="2"/></wave></waves>)"));
    mWorld.mPoints.clear(); // the point went away after the load
    mWorld.mProtos.erase(2);
    step(3);
    EXPECT_TRUE(mWorld.mSpawns.empty());
    EXPECT_NE(mLog.find(L"skipped"), std::wstring::npos) << mLog;
    // The skipped entries count as gone: the wave ends, no award, a win.
    step(3);
    EXPECT_EQ(mWorld.mVictories, 1);
    EXPECT_TRUE(mWorld.mMoney.empty());
}

TEST_F(WaveRunTest, QueriesOverTheActiveWavesAndTheUnits)
{
    EXPECT_TRUE(mManager.allActiveFinished());
    EXPECT_FLOAT_EQ(mManager.firstSpawnTime(), 10000000.0f);
    ASSERT_TRUE(load(R"(<waves timeout="1"><wave timeout="4" scale="3">
        <unit id="1" x="-90"/><unit id="1" x="900"/></wave>
        <wave timeout="2" linked="0"><unit id="1" x="45"/></wave></waves>)"));
    step(1);
    EXPECT_FLOAT_EQ(mManager.firstSpawnTime(), 3.0f); // min(5 - 2, 3 + 0)
    EXPECT_FALSE(mManager.allActiveFinished());
    mManager.setTime(2.5f);
    EXPECT_FLOAT_EQ(mManager.getClock(), 2.5f);
    for (const OstrelWaveProto* wave : mManager.getActiveWaves())
        EXPECT_FLOAT_EQ(wave->mClock, 2.5f);

    step(1, 2.0f);
    std::vector<test::WaveFakeUnit*> units = mWorld.units();
    ASSERT_EQ(units.size(), 2u);
    units[0]->mDrawPosition = {100.0f, 100.0f, 0.0f};
    units[1]->mDrawPosition = {130.0f, 140.0f, 0.0f}; // 50 away
    units[1]->mState = UnitView::kDead;               // any state counts
    std::vector<UnitView*> near;
    mManager.collectUnitsNear(100.0f, 100.0f, 100.0f, near);
    EXPECT_EQ(near.size(), 2u);
    near.clear();
    mManager.collectUnitsNear(100.0f, 100.0f, 99.0f, near);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], units[0]);
}

TEST_F(WaveRunTest, TheSameFightTwiceGivesTheSameResult)
{
    auto fight = [this]()
    {
        math::Random(99);
        mWorld.mSpawns.clear();
        mWorld.mCrystalls.clear();
        mTutorial.mCalls.clear();
        mWorld.addProto(1, 50);
        EXPECT_TRUE(load(R"(<waves><wave wipeAward="5"><unit id="1"/><unit id="1" x="30"/>
            <unit id="1" x="60"/><unit id="1" x="90"/></wave><wave><unit id="1"/></wave></waves>)"));
        for (int frame = 0; frame < 600; ++frame)
        {
            step(1);
            if (frame % 20 == 0)
                removeAll(frame % 40 == 0);
        }
        return std::make_tuple(mWorld.mSpawns.size(), mWorld.mCrystalls.size(), mWorld.mMoney,
                               mTutorial.mCalls, mWorld.mVictories);
    };
    const auto first = fight();
    mWorld.mMoney.clear();
    mWorld.mVictories = 0;
    EXPECT_EQ(first, fight());
    EXPECT_EQ(std::get<0>(first), 5u);
    EXPECT_EQ(std::get<4>(first), 1);
}

} // namespace
