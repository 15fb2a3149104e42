/*
 * Feeds the controller levels it must refuse and checks that a failed load leaves it empty and
 * idle. The tests break the level's text, its waves or its path, start or restart the level, and
 * hand the controller to one shared check of map, scene, wallet, towers and HUD calls. Where a
 * sound level is played first, that check also proves its points, tower and money are gone.
 */
#include "Src/ostrel/Map/BuildSpot.h"
#include "Src/ostrel/Map/DecorationEffect.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Map/PathCache.h"
#include "Tests/Src/ostrel/Controller/LevelFixture.h"

#include <gtest/gtest.h>

namespace
{

using test::kSmallLevel;
using test::LevelTest;

// A level that cannot be played is never played: nothing of it or of the
// level before stays, the player gets a message over the level select, and
// the state is not the playing one, so no victory, defeat or save follows.
class FailedLoadTest : public LevelTest
{
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        // The text of a key is the key itself, so the expected message shows which keys were
        // looked up.
        mWorld.mData.Write("ostrel/strings.csv", "level_error_title;level_error_title\n"
                                                 "level_error_text;level_error_text\n");
    }

    void ExpectNotPlayed(OstrelMap& map, const std::string& what)
    {
        EXPECT_EQ(map.getScreenState(), kStateLoading) << what;
        EXPECT_TRUE(map.mPoints->empty()) << what;
        EXPECT_TRUE(map.mLinks->empty()) << what;
        EXPECT_TRUE(map.mBuildSpots->getSpots().empty()) << what;
        EXPECT_EQ(map.mScene, nullptr) << what;
        EXPECT_TRUE(map.mDecorations->getDecorations().empty()) << what;
        EXPECT_TRUE(map.mPathCache->getRecords().empty()) << what;
        EXPECT_TRUE(mWorld.mCombat.mTowers.empty()) << what;
        EXPECT_EQ(map.mWallet->mMoney, 0) << what;
        const std::vector<std::wstring> shown = {
            L"showLevelSelect", L"showMessage level_error_title|level_error_text|6"};
        std::vector<std::wstring> calls = mWorld.mHud.Starting(L"show");
        // The HUD record runs on across the cases, so just the last two "show" calls count: level
        // select first, then the message. With fewer than two calls, min keeps the start inside
        // the vector and the comparison simply fails.
        EXPECT_EQ(std::vector<std::wstring>(calls.end() - std::min<size_t>(calls.size(), 2),
                                            calls.end()),
                  shown)
            << what;
        map.onVictory();
        map.onDefeat();
        EXPECT_EQ(map.getScreenState(), kStateLoading) << what;
        EXPECT_TRUE(mWorld.mHud.mResultWindows.empty()) << what;
    }
};

TEST_F(FailedLoadTest, MissingMalformedOrIncompleteLevelsAreNotPlayed)
{
    // From the third case on, one text of the small level is swapped. Its points are 0, 1 and 2,
    // so a link to 9 has no end, and id 1 belongs to a unit.
    const struct
    {
        const char* mWhat;
        std::string mLevel;
    } cases[] = {
        {"not XML", "<map><li>"},
        {"empty", ""},
        {"no li", SmallLevelWith("<li>/ostrel/data/scenes/test/</li>", "")},
        {"no budget", SmallLevelWith("<budget>250</budget>", "")},
        {"no points", SmallLevelWith("<points>", "<dots>")},
        {"no links", SmallLevelWith("<links>", "<roads>")},
        {"no spots", SmallLevelWith("<spots>", "<places>")},
        {"no waves", SmallLevelWith("<waves timeout=\"3\">", "<attacks>")},
        {"a link to no point", SmallLevelWith("sid=\"1\" eid=\"2\"", "sid=\"1\" eid=\"9\"")},
        {"a tower that is a unit", SmallLevelWith("value=\"10000\"", "value=\"1\"")},
        {"a tower that does not exist", SmallLevelWith("value=\"10000\"", "value=\"777\"")},
    };
    OstrelMap& map = Start();
    for (const auto& test : cases)
    {
        map.startLevel(); // a sound level first
        ASSERT_EQ(map.getScreenState(), kStatePlaying);
        WriteLevel(test.mLevel);
        // The sound start has recorded tutorial calls of its own; without this the check below
        // would see them.
        mWorld.mTutorial.mCalls.clear();
        EXPECT_FALSE(map.restartLevel()) << test.mWhat;
        ExpectNotPlayed(map, test.mWhat);
        EXPECT_TRUE(mWorld.mTutorial.mCalls.empty()) << test.mWhat;
        // The next round begins with a start that must succeed, so the sound file goes back.
        WriteLevel(kSmallLevel);
    }
    EXPECT_NE(mWorld.mLog.find(L"has no <budget> element"), std::wstring::npos);
    EXPECT_NE(mWorld.mLog.find(L"joins 1 and 9, which are not both points"), std::wstring::npos);
    EXPECT_NE(mWorld.mLog.find(L"places tower 777, which is not a tower"), std::wstring::npos);
}

TEST_F(FailedLoadTest, WavesThatCannotBePlayedFailTheLevel)
{
    OstrelMap& map = Start();
    mWorld.mCombat.mWavesPlayable = false;
    map.startLevel();
    ExpectNotPlayed(map, "unplayable waves");
    // The level start is not announced either.
    EXPECT_TRUE(mWorld.mTutorial.mCalls.empty());
}

TEST_F(FailedLoadTest, AMissingFileIsNotPlayed)
{
    OstrelMap& map = Start();
    // The index counts from 0, so 3 leads to the file name ending in 04.
    map.mLevelIndex = 3;
    map.startLevel();
    EXPECT_EQ(map.mLevelPath, L"ostrel/levels_normal/level_01_04.xml");
    ExpectNotPlayed(map, "missing");
    EXPECT_NE(mWorld.mLog.find(L"level_01_04.xml is missing or not XML"), std::wstring::npos);
}

} // namespace
