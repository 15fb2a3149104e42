/*
 * Plays one path from choosing an episode to spending gems, with the screens sharing one game,
 * wallet, controller and profile. A screen only answers which button was hit; the test copies that
 * index into mGame before it builds the next screen. Each screen lives in its own block, so it is
 * destroyed before its successor is made. Checks read the screen's texts and the saved profile,
 * which shows that a choice outlives the window that took it.
 */
#include "Core/Layer/TextLayer.h"
#include "Src/ostrel/Content/OstrelButtonFrame.h"
#include "Src/ostrel/Screens/EpisodeCarousel.h"
#include "Src/ostrel/Screens/HUDEpisodeSelectIOS.h"
#include "Src/ostrel/Screens/HUDLevelPlate.h"
#include "Src/ostrel/Screens/HUDLevelResultWindow.h"
#include "Src/ostrel/Screens/HUDLevelSelect.h"
#include "Src/ostrel/Screens/HUDShopItemPlate.h"
#include "Src/ostrel/Screens/HUDShopWindow.h"
#include "Tests/Src/ostrel/Screens/ProgressFixture.h"

#include <gtest/gtest.h>

namespace
{

// The way from the episode select through a won level to the shop after it,
// with the test acting for the controller's dispatcher between the screens.
class ProgressFlowTest : public test::ProgressScreenTest
{
protected:
    void SetUp() override
    {
        test::ProgressScreenTest::SetUp();
        WriteSetup("0;4;0;0;\n1;4;0;0;\n");
        // The two prices are picked against the wallet: the player reaches the shop with 2 + 3 = 5
        // gems, enough for the step at 4 but not for the one at 9 after it.
        WriteUpgrades("<upgrades><upgrade id=\"0\" section=\"0\" icon=\"bolt\"><targets>"
                      "<target id=\"-1\"/></targets><steps><step cost_g=\"0\" cost_r=\"4\"/>"
                      "<step cost_g=\"0\" cost_r=\"9\"/></steps></upgrade></upgrades>");
        WriteProfile("<gems amount=\"2\"/>");
        WriteEpisodeSelectLayout(true);
        WriteLevelSelectLayout(true);
        WriteResultLayout();
        WriteShopLayout();
    }

    static void Release(HUDWindow& window, int x, int y)
    {
        window.onMouseDown(x, y);
        window.onMouseUp(x, y);
    }
};

TEST_F(ProgressFlowTest, FromTheEpisodeSelectThroughAWonLevelToTheShop)
{
    Start();

    // The episode select: a drag to the second episode, then "play".
    int episode = -1;
    {
        HUDEpisodeSelectIOS screen(mScreens);
        EXPECT_EQ(screen.findText(L"levelName")->mText, L"Meadow");
        // The finger goes down at x 600 and lifts at 400, a pull of 200 units to the left, which
        // brings in the next episode. The updates between and after the moves give the carousel
        // time to pass and settle before its title and button are read.
        screen.onMouseDown(600, 400);
        screen.onMouseMove(600, 400);
        screen.update(0.5f);
        screen.onMouseMove(400, 400);
        screen.onMouseUp(400, 400);
        screen.update(1.0f);
        EXPECT_EQ(screen.findText(L"levelName")->mText, L"Snowfield");
        screen.update(0.5f);
        episode = screen.buttonIndexAt(500, 620);
    }
    // Stops the test here, since the index is about to choose the episode for the later screens.
    ASSERT_EQ(episode, 1);
    mGame.mEpisode = episode;

    // The level select: the third difficulty, then the first plate.
    int level = -1;
    {
        HUDLevelSelect screen(mScreens);
        EXPECT_EQ(screen.mEpisodeTitle->GetText(), L"Snowfield");
        EXPECT_EQ(screen.findText(L"gems")->mText, L"2");
        screen.onMouseDown(716, 150); // the third tab
        // Modes count from zero, so the third tab is saved as 2, and it is in the profile as soon
        // as the tab is pressed.
        EXPECT_TRUE(Saved("<mode v=\"2\""));
        level = screen.buttonIndexAt(130, 240);
        ASSERT_EQ(level, 0);
        EXPECT_TRUE(screen.mPlates[0]->mOpen);
    }
    // With the level select destroyed, no layer of it may stay on the board.
    EXPECT_TRUE(mBoard.mRoot.GetChildren().empty());
    mGame.mLevel = level;
    mController.startLevel();
    EXPECT_EQ(mController.mCalls, std::vector<std::string>{"startLevel"});

    // The level is won with every life and three gems picked up.
    mWallet->addGems(3);
    mWallet->mKillMoney = 120;
    mController.mLives = 20.0f;
    std::wstring pressed;
    {
        HUDLevelResultWindow result(mScreens, true);
        EXPECT_EQ(result.mStars, 3);
        // Forty steps of 0.1 make four seconds of animation, drawn as well as updated, before the
        // score texts are compared with their final values.
        for (int i = 0; i < 40; ++i)
        {
            result.update(0.1f);
            Frame([&](render::Graphics& graphics) { result.draw(&graphics); });
        }
        EXPECT_EQ(result.findText(L"totalScore")->mText, L"Total:2120");
        EXPECT_EQ(result.findText(L"bestScore")->mText, L"Best:2120");
        pressed = result.buttonNameAt(320, 620);
    }
    EXPECT_EQ(pressed, L"done");
    const std::string saved = mUser.ReadProfiles();
    EXPECT_NE(saved.find("<gems amount=\"5\""), std::string::npos) << saved;
    // Episode 1 and mode 2 are the picks made on the two select screens, and kills repeats the 120
    // put into mKillMoney.
    EXPECT_NE(saved.find("episode=\"1\" mode=\"2\" combo=\"0\" kills=\"120\""), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("gems=\"3\" high=\"2120\" stars=\"3\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("lastEpisode=\"1\""), std::string::npos) << saved;

    // The shop after the level: one step bought, then on with the game.
    {
        HUDShopWindow shop(mScreens, 1);
        EXPECT_EQ(mController.mScreenState, 8);
        EXPECT_EQ(shop.mGemsText->GetText(), L"5");
        Release(shop, kBuyX, kBuyY);
        shop.update(0.1f);
        // 5 gems less the price of 4 leaves 1, and the plate moves on to the next step's price.
        EXPECT_EQ(shop.mGemsText->GetText(), L"1");
        EXPECT_EQ(shop.mPlates[0]->mPrice->GetText(), L"9");
        EXPECT_EQ(shop.buttonNameAt(920, 720), L"return_ac");
    }
    // Bought steps are saved by an index from zero, so level 0 stands for the first step.
    EXPECT_TRUE(Saved("<upgrade id=\"0\" level=\"0\""));
    EXPECT_TRUE(Saved("<gems amount=\"1\""));
    EXPECT_TRUE(mBoard.mRoot.GetChildren().empty());
}

} // namespace
