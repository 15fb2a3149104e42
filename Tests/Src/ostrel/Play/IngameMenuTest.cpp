// The in-game menu during a wave: it pauses, its options open and close over
// it, resume goes back paused until play, restart begins the level again,
// and the main menu leaves it.

#include "Tests/Src/ostrel/Play/PlayTest.h"

#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Screens/CorvaneButton.h"
#include "Src/ostrel/Screens/OptionsDialog.h"

namespace play
{
namespace
{

class IngameMenuTest : public PlayTest
{
protected:
    // The HUD's menu button, during play.
    void openMenu(const char* step)
    {
        ASSERT_NO_FATAL_FAILURE(openIngameMenu(step));
        EXPECT_EQ(player().litSpeedButton(), L"pause") << step;
    }
    // The game clock stands still for a while.
    void expectPaused(const char* step)
    {
        const float clock = player().map().mGameClock;
        const std::wstring waves = player().hudText(L"text/waves");
        player().seconds(3.0f);
        EXPECT_EQ(player().map().mGameClock, clock) << step << ": the game goes on";
        EXPECT_EQ(player().hudText(L"text/waves"), waves) << step;
    }
};

TEST_F(IngameMenuTest, PauseResumeRestartAndQuitDuringAWave)
{
    ASSERT_NO_FATAL_FAILURE(skipLogoPages());
    ASSERT_NO_FATAL_FAILURE(playFromMainMenu(L"Cid"));
    ASSERT_NO_FATAL_FAILURE(startLevel(0));
    ASSERT_NO_FATAL_FAILURE(skipTutorial());
    const int lives = player().lives();
    ASSERT_NO_FATAL_FAILURE(buildTower(0));
    const int budgetLeft = player().coins();
    if (player().map().mGameSpeed == 0.0f)
    {
        ASSERT_TRUE(player().pressButton(L"play_btn")) << player().describe();
    }
    EXPECT_EQ(player().litSpeedButton(), L"play");
    // The first wave comes and the tower earns.
    ASSERT_TRUE(player().waitFor([&] { return player().coins() > budgetLeft; }, 60.0f))
        << "no kill during the first wave; " << player().describe();

    // The HUD's pause button, then play.
    ASSERT_TRUE(player().pressButton(L"pause_btn")) << player().describe();
    EXPECT_EQ(player().litSpeedButton(), L"pause");
    ASSERT_NO_FATAL_FAILURE(expectPaused("the pause button"));
    ASSERT_TRUE(player().pressButton(L"play_btn")) << player().describe();
    EXPECT_EQ(player().litSpeedButton(), L"play");

    // The menu pauses; resume comes back paused until play.
    ASSERT_NO_FATAL_FAILURE(openMenu("the first menu"));
    ASSERT_NO_FATAL_FAILURE(expectPaused("the menu"));
    // The options over the menu, and closed again: the menu stays.
    ASSERT_TRUE(player().pressButton(L"options")) << player().describe();
    ASSERT_TRUE(player().waitFor([&] { return player().optionsDialog() != nullptr; }, 2.0f))
        << "the menu's options open nothing";
    player().seconds(1.0f);
    const std::optional<math::Point3> close =
        player().widgetCentre(player().optionsDialog()->mClose);
    ASSERT_TRUE(close);
    player().click(*close);
    ASSERT_TRUE(player().waitFor([&] { return player().optionsDialog() == nullptr; }, 2.0f))
        << "the options stay";
    EXPECT_EQ(player().screen(), kStateIngameMenu) << "the options closed the menu";
    ASSERT_NO_FATAL_FAILURE(expectPaused("the menu after the options"));
    ASSERT_TRUE(player().pressButton(L"resume")) << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStatePlaying, 1.0f, "resume"));
    ASSERT_NO_FATAL_FAILURE(expectPaused("after resume"));
    ASSERT_TRUE(player().pressButton(L"play_btn")) << player().describe();
    const float clock = player().map().mGameClock;
    player().seconds(1.0f);
    EXPECT_GT(player().map().mGameClock, clock) << "play after resume";

    // Restart: the level's budget and lives again, no tower.
    ASSERT_NO_FATAL_FAILURE(openMenu("the second menu"));
    ASSERT_TRUE(player().pressButton(L"restart")) << player().describe();
    ASSERT_NO_FATAL_FAILURE(enterLevel("restart"));
    EXPECT_EQ(player().lives(), lives);
    EXPECT_GT(player().coins(), budgetLeft) << "the budget comes back";
    ASSERT_NO_FATAL_FAILURE(buildTower(0)); // the spot is free again
    EXPECT_EQ(player().coins(), budgetLeft);

    // The main menu.
    ASSERT_NO_FATAL_FAILURE(openMenu("the third menu"));
    ASSERT_TRUE(player().pressButton(L"mmenu")) << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateMainMenu, 2.0f, "the menu's main menu"));
    ASSERT_TRUE(player().pressButton(L"play")) << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateEpisodeSelect, 2.0f, "play again"));
}

} // namespace
} // namespace play
