/*
 * Loads small XML wave lists through the shared fixture and checks what the manager stored, or
 * that it refused them. One manager serves all the loads of a test, so each load has to replace
 * the waves of the one before, or the next count would be wrong. Refusals show as a false result,
 * and for a bad spawner or unit also as its id in the captured log.
 */
#include "Tests/Src/ostrel/Combat/WaveFixture.h"

#include <vector>

namespace
{

// One expected wave, in the order of the braces in the table below. An absent attribute shows
// there as spawner 0, award 0, linked -1 and scale 1; the timeout is the wave's own plus the whole
// part of the list's.
struct WaveExpect
{
    int timeout;
    int spawner;
    int wipeAward;
    int linked;
    float scale;
    size_t entries;
};

struct ReadCase
{
    const char* name;
    const char* xml;
    std::vector<WaveExpect> waves;
};

// For the delay, timeout 5 under a list timeout of 2.7 gives 5 + 2 = 7, and a wave without its own
// timeout gets 0 + 2 = 2.
const std::vector<ReadCase> kReadCases = {
    {"children before the first wave are ignored, later ones read whatever their name",
     R"(<waves timeout="3"><note><unit id="1"/></note>
          <wave timeout="5" spawn="0"><unit id="1"/></wave>
          <extra spawn="5" linked="0"><unit id="2"/><unit id="1"/></extra></waves>)",
     {{8, 0, 0, -1, 1.0f, 1}, {3, 5, 0, 0, 1.0f, 2}}},
    {"scale 0 reads as 1, a word in linked reads 0, the floor of the delay is added",
     R"(<waves timeout="2.7"><wave timeout="5" scale="0" linked="first" wipeAward="40">
          <unit id="1"/></wave><wave scale="1.5"><unit id="1"/></wave></waves>)",
     {{7, 0, 40, 0, 1.0f, 1}, {2, 0, 0, -1, 1.5f, 1}}},
    {"a wave without entries is dropped",
     R"(<waves><wave/><wave spawn="-1"><unit id="1"/></wave></waves>)",
     {{0, -1, 0, -1, 1.0f, 1}}},
    {"only other elements: no waves", R"(<waves><group><unit id="1"/></group></waves>)", {}},
};

class WaveLoadingTest : public test::WaveFixture
{
};

TEST_F(WaveLoadingTest, ReadsTheWavesAsWritten)
{
    for (const ReadCase& c : kReadCases)
    {
        SCOPED_TRACE(c.name);
        // A list that yields no waves still loads successfully, as the last case expects.
        ASSERT_TRUE(load(c.xml));
        const auto& waves = mManager.getWaves();
        // Stops the test on a mismatch, since the loop below indexes both lists by the same i.
        ASSERT_EQ(waves.size(), c.waves.size());
        for (size_t i = 0; i < waves.size(); ++i)
        {
            EXPECT_EQ(waves[i]->mTimeout, c.waves[i].timeout) << i;
            EXPECT_EQ(waves[i]->mSpawner, c.waves[i].spawner) << i;
            EXPECT_EQ(waves[i]->mWipeAward, c.waves[i].wipeAward) << i;
            EXPECT_EQ(waves[i]->mLinked, c.waves[i].linked) << i;
            EXPECT_FLOAT_EQ(waves[i]->mScale, c.waves[i].scale) << i;
            EXPECT_EQ(waves[i]->mEntries.size(), c.waves[i].entries) << i;
            EXPECT_EQ(waves[i]->mState, 0);
        }
    }
}

TEST_F(WaveLoadingTest, EntriesTakeTheirAttributesAndTheLogNamesEachWave)
{
    ASSERT_TRUE(load(R"(<waves timeout="4.9"><wave timeout="6" spawn="5">
        <unit id="2" upgrade="3" x="-1" y="-95.5"/><unit id="1"/></wave></waves>)"));
    const auto& entries = mManager.getWaves()[0]->mEntries;
    EXPECT_EQ(entries[0]->mUnitId, 2);
    EXPECT_EQ(entries[0]->mTier, 3);
    EXPECT_FLOAT_EQ(entries[0]->mX, -1.0f);
    EXPECT_FLOAT_EQ(entries[0]->mY, -95.5f);
    EXPECT_EQ(entries[1]->mTier, 0); // no "upgrade": the unit takes its last tier
    EXPECT_EQ(entries[1]->mState, WaveEntry::kWaiting);
    EXPECT_FALSE(entries[0]->mAddedAtRunTime);
    // An entry points back to the very wave object that holds it, not to a copy.
    EXPECT_EQ(entries[0]->mOwner, mManager.getWaves()[0].get());
    // The wave's own timeout, before the delay is added.
    EXPECT_NE(mLog.find(L"LOADED ENEMY WAVE=(timeout=6, spawner=5)"), std::wstring::npos) << mLog;
}

TEST_F(WaveLoadingTest, WavesThatCannotBePlayedFailTheLoad)
{
    struct Case
    {
        const char* name;
        const char* xml;
        const wchar_t* log;
    };
    const std::vector<Case> cases = {
        {"a spawner that names no point", R"(<waves><wave spawn="9"><unit id="1"/></wave></waves>)",
         L"spawner 9"},
        {"a unit the sheets lack", R"(<waves><wave><unit id="77"/></wave></waves>)", L"unit 77"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that a line logged by the previous load cannot satisfy the
        // search.
        mLog.clear();
        EXPECT_FALSE(load(c.xml));
        EXPECT_NE(mLog.find(c.log), std::wstring::npos) << mLog;
    }
    EXPECT_FALSE(mManager.loadWaves(nullptr));

    // Spawner -1 on a level without spawn points.
    mWorld.mPoints.clear();
    // Point 0 exists again but is no spawn point. The same spawner -1 loads in the table above,
    // where the fixture's point 0 is one.
    mWorld.addPoint(0, 0.0f, 0.0f, false);
    EXPECT_FALSE(load(R"(<waves><wave spawn="-1"><unit id="1"/></wave></waves>)"));
}

TEST_F(WaveLoadingTest, LoadingAgainReplacesTheWavesAndStartsOver)
{
    ASSERT_TRUE(load(R"(<waves><wave><unit id="1"/></wave><wave><unit id="1"/></wave></waves>)"));
    // Gives the manager a running wave, so that the empty active list after the second load shows
    // that loading dropped it.
    step(2);
    ASSERT_EQ(mManager.getActiveWaves().size(), 1u);
    ASSERT_TRUE(load(R"(<waves><wave><unit id="2"/></wave></waves>)"));
    EXPECT_EQ(mManager.getWaves().size(), 1u);
    EXPECT_TRUE(mManager.getActiveWaves().empty());
    EXPECT_EQ(mManager.getNextWaveIndex(), 0);
    EXPECT_FLOAT_EQ(mManager.getClock(), 0.0f);
}

} // namespace
