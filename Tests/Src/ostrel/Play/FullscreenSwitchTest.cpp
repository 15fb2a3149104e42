// Alt+Enter during a level: the game goes from fullscreen into a window and
// back, clicks still land where the player points, and the next start opens
// in the mode the player left it in.

#include "Tests/Src/ostrel/Play/PlayTest.h"

#include "Framework/GameWindow.h"
#include "Src/ostrel/Game.h"

namespace play
{
namespace
{

class FullscreenSwitchTest : public PlayTest
{
protected:
    // A screen larger than the window, so that the window fits on it.
    FullscreenSwitchTest()
    {
        mScreenWidth = 1920;
        mScreenHeight = 1080;
    }

    bool windowed() { return player().game().GetWindow()->IsWindowed(); }
};

TEST_F(FullscreenSwitchTest, AltEnterDuringALevelSwitchesAndTheNextStartKeepsTheMode)
{
    ASSERT_FALSE(windowed()) << "a first start is fullscreen";
    ASSERT_NO_FATAL_FAILURE(skipLogoPages());
    ASSERT_NO_FATAL_FAILURE(playFromMainMenu(L"Eve"));
    ASSERT_NO_FATAL_FAILURE(startLevel(0));
    ASSERT_NO_FATAL_FAILURE(skipTutorial());

    player().altEnter();
    ASSERT_TRUE(windowed()) << "Alt+Enter leaves fullscreen";
    EXPECT_NE(player().profiles().find("<fs v=\"0\"/>"), std::string::npos) << player().profiles();
    // The canvas sits elsewhere in a window; a click still finds its spot.
    ASSERT_NO_FATAL_FAILURE(buildTower(0));

    ASSERT_NO_FATAL_FAILURE(leaveLevel(L"mmenu", kStateMainMenu, "the in-game menu's main menu"));
    ASSERT_TRUE(player().pressButton(L"cloze")) << player().describe();

    ASSERT_NO_FATAL_FAILURE(restartGame());
    EXPECT_TRUE(windowed()) << "the next start is windowed";
    ASSERT_NO_FATAL_FAILURE(skipLogoPages());
    player().altEnter();
    EXPECT_FALSE(windowed()) << "Alt+Enter goes fullscreen again";
    EXPECT_NE(player().profiles().find("<fs v=\"1\"/>"), std::string::npos) << player().profiles();
    ASSERT_NO_FATAL_FAILURE(playFromMainMenu(L""));
}

} // namespace
} // namespace play
