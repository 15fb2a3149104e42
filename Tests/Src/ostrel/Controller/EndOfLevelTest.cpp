/*
 * Ends levels by victory, defeat or the loss of the last life and checks the resulting state, the
 * gems, the music and the contents of the result window. A fake HUD keeps each result window with
 * the layers and texts written to it, so the tests compare records and draw nothing. The string
 * sheet has to be in place before a level starts, because the window's labels come from it. The
 * last test stands apart and checks the health bonus for each game mode.
 */
#include "Core/Sound/SoundSystem.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Tests/Src/ostrel/Controller/LevelFixture.h"

#include <gtest/gtest.h>

namespace
{

using test::RecordingResultWindow;

// The sheet's lines are trimmed, so the labels end without their space.
const char* const kStrings = "game_win;Victory!\n"
                             "game_lose;Defeat\n"
                             "episode0;Green Vale\n"
                             "episodeHardcore0;Green Vale, hard\n"
                             "diff_easy;Easy\n"
                             "diff_normal;Normal\n"
                             "diff_hard;Hard\n"
                             "game_kill_score;Kills: \n"
                             "game_combo_bonus;Combo: \n"
                             "game_life_bonus;Lives: \n"
                             "game_total_score;Total: \n"
                             "gems;Gems\n";

// Adds the string sheet to the small level's data and gives short access to the recorded result
// window.
class EndOfLevelTest : public test::LevelTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, then the sheet is written, still ahead of any map the test
        // starts.
        LevelTest::SetUp();
        mWorld.mData.Write("ostrel/strings.csv", kStrings);
    }

    // For tests that end one level: a second window would mean that the end was handled twice.
    const RecordingResultWindow& OnlyWindow() const
    {
        EXPECT_EQ(mWorld.mHud.mResultWindows.size(), 1u);
        return *mWorld.mHud.mResultWindows.back();
    }
    static std::wstring Text(const RecordingResultWindow& window, const wchar_t* anchor)
    {
        const auto found = window.mTexts.find(anchor);
        return found != window.mTexts.end() ? found->second.first : L"<none>";
    }
};

// The gems still lying on the map are the player's: counted into the
// collected gems and stored in the profile.
TEST_F(EndOfLevelTest, AVictoryStopsTheLevelGathersTheGemsAndFillsTheWindow)
{
    OstrelMap& map = StartLevel();
    // Five gems lie on the map when the level ends, and the wallet, the collected count and the
    // profile must each grow by five.
    mWorld.mCombat.mLyingPickUps = 5;
    const int gems = map.mWallet->mGems;
    map.onVictory();

    EXPECT_EQ(map.getScreenState(), kStateWon);
    EXPECT_EQ(map.mGameSpeed, 0.0f);
    // 2 makes the later return from the shop start the next level; a defeat stores 1 here.
    EXPECT_EQ(map.mResultFollowUp, 2);
    EXPECT_EQ(map.mWallet->mGems, gems + 5);
    EXPECT_EQ(map.mWallet->mGemsCollected, 5);
    EXPECT_EQ(mWorld.Progress().getGems(), gems + 5);
    EXPECT_TRUE(SoundSystem::Instance()->GetCurrentTrack().empty());
    EXPECT_EQ(SoundSystem::Instance()->GetMusicStream(), 0u);

    const RecordingResultWindow& window = OnlyWindow();
    EXPECT_EQ(mWorld.mHud.mCalls.back(), L"pushResultWindow victory");
    // The whole map is compared, so a layer touched without being listed fails the test too.
    EXPECT_EQ(window.mLayers, (std::map<std::wstring, bool>{{L"back_lose", false},
                                                              {L"diffictly_lose", false},
                                                              {L"defeat_label", false},
                                                              {L"victory_label", false}}));
    EXPECT_EQ(window.mTexts.at(L"levelResult"),
              std::make_pair(std::wstring(L"Victory!"),
                             std::wstring(L"ostrel/data/fonts/main_42_3")));
    // Episode and level count from 0 inside and from 1 on the screen, so level 0 of episode 0
    // reads 1 - 1.
    EXPECT_EQ(Text(window, L"levelName"), L"Green Vale 1 - 1");
    EXPECT_EQ(Text(window, L"gameName"), L"Normal");
    // The label "Kills: " lost its trailing space to the trimming, hence no gap before the number.
    // The gems label has no colon in the sheet, so its colon and space are added when the text is
    // built.
    EXPECT_EQ(Text(window, L"killScore"), L"Kills:0");
    EXPECT_EQ(Text(window, L"goldBonus"), L"Combo:0");
    EXPECT_EQ(Text(window, L"lifeBonus"), L"Lives:0");
    EXPECT_EQ(Text(window, L"totalScore"), L"Total:0");
    EXPECT_EQ(Text(window, L"gems"), L"Gems: 5");
}

// A defeat hides the winning background and the three stars, shows the losing difficulty layer and
// uses another font for the title.
TEST_F(EndOfLevelTest, ADefeatShowsTheLosingLayout)
{
    OstrelMap& map = StartLevel();
    map.onDefeat();
    EXPECT_EQ(map.getScreenState(), kStateLost);
    EXPECT_EQ(map.mResultFollowUp, 1);

    const RecordingResultWindow& window = OnlyWindow();
    EXPECT_EQ(window.mLayers, (std::map<std::wstring, bool>{{L"back_win", false},
                                                              {L"diffictly", false},
                                                              {L"victory_label", false},
                                                              {L"defeat_label", false},
                                                              {L"diffictly_lose", true},
                                                              {L"star0", false},
                                                              {L"star1", false},
                                                              {L"star2", false}}));
    EXPECT_EQ(window.mTexts.at(L"levelResult"),
              std::make_pair(std::wstring(L"Defeat"),
                             std::wstring(L"ostrel/data/fonts/main_42_2")));
    // The level name is not written at all on a defeat, while the combo line is written as an
    // empty text.
    EXPECT_EQ(Text(window, L"levelName"), L"<none>");
    EXPECT_EQ(Text(window, L"goldBonus"), L"");
    EXPECT_EQ(Text(window, L"gems"), L"Gems: 0");
}

// Hardcore mode has an episode title of its own and no difficulty name: no
// key is looked up for it, so none is reported missing.
TEST_F(EndOfLevelTest, HardcoreNamesItsEpisodeAndNoDifficulty)
{
    const std::pair<int, const wchar_t*> names[] = {
        {0, L"Easy"}, {1, L"Normal"}, {2, L"Hard"}, {3, L""}};
    for (const auto& [mode, name] : names)
    {
        // A world of its own for each mode keeps the windows apart, so index 0 is the window of
        // this mode.
        test::LevelWorld world;
        world.WriteSmallData();
        // Mode 3 is hardcore, whose level is written separately by way of this flag.
        world.WriteLevel(0, 0, mode == 3, test::kSmallLevel);
        world.mData.Write("ostrel/strings.csv", kStrings);
        OstrelMap& map = world.Start();
        // The mode has to be set before startLevel, which loads the level for it.
        map.mGameMode = mode;
        map.startLevel();
        map.onVictory();
        const RecordingResultWindow& window = *world.mHud.mResultWindows.at(0);
        EXPECT_EQ(Text(window, L"gameName"), name) << mode;
        EXPECT_EQ(Text(window, L"levelName"),
                  mode == 3 ? L"Green Vale, hard 1 - 1" : L"Green Vale 1 - 1");
        // Reading the sheet back unchanged shows that no missing key was added to it.
        EXPECT_EQ(world.mData.Read("ostrel/strings.csv"), kStrings) << mode;
    }
}

// Once the lives run out in a frame, the last wave's end in the same frame
// wins nothing; and a won level is not lost afterwards.
TEST_F(EndOfLevelTest, OnlyTheFirstEndOfALevelCounts)
{
    OstrelMap& map = StartLevel();
    // With one life left, a single enemy at the goal ends the level. The unit is taken from the
    // first entry of the first wave.
    map.mLives = 1.0f;
    map.onUnitReachedGoal(*map.spawnUnit(*mWorld.mCombat.mWaves[0].mEntries[0],
                                         map.mPoints->findSpawnPoint()));
    // The level is already lost, so this call must neither change the state nor open a window.
    map.onVictory();
    EXPECT_EQ(map.getScreenState(), kStateLost);
    EXPECT_EQ(mWorld.mHud.Starting(L"pushResultWindow"),
              std::vector<std::wstring>{L"pushResultWindow defeat"});

    // A new start clears the earlier end, so the next victory counts again.
    map.startLevel();
    map.onVictory();
    map.onDefeat();
    EXPECT_EQ(map.getScreenState(), kStateWon);
    // One window from the defeat and one from the victory; the late onDefeat adds none.
    EXPECT_EQ(mWorld.mHud.mResultWindows.size(), 2u);
}

// Easy takes a tenth off and hard adds a tenth, while normal and hardcore leave the health as it
// is. No level is started, as the bonus depends on the game mode alone.
TEST_F(EndOfLevelTest, TheDifficultyScalesEnemyHealth)
{
    OstrelMap& map = Start();
    const std::pair<int, float> bonuses[] = {{0, -0.1f}, {1, 0.0f}, {2, 0.1f}, {3, 0.0f}};
    for (const auto& [mode, bonus] : bonuses)
    {
        map.mGameMode = mode;
        EXPECT_EQ(map.getDifficultyBonus(), bonus) << mode;
    }
}

} // namespace
