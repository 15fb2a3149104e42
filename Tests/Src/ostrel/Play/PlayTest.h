#pragma once

#include "Src/ostrel/Controller/OstrelMap.h"
#include "Tests/Helpers/TempDir.h"
#include "Tests/Src/ostrel/Play/PlayDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class HUDLevelResultWindow;

namespace play
{

// A play-through: a fresh per-user folder and the game started on it; the
// test is skipped without the generated data root.
class PlayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mPlayer = std::make_unique<Player>(mUserData.Path(), mScreenWidth, mScreenHeight, mDevice);
        if (!mPlayer->start())
        {
            mPlayer.reset();
            GTEST_SKIP() << "no generated data root, or the game does not start";
        }
    }
    void TearDown() override { mPlayer.reset(); }

    // Ends the game and starts a new one on the same per-user folder, as a
    // second run of the program does.
    void restartGame()
    {
        mPlayer.reset();
        mPlayer = std::make_unique<Player>(mUserData.Path(), mScreenWidth, mScreenHeight, mDevice);
        ASSERT_TRUE(mPlayer->start());
    }

    // The logo pages, each skipped by a press, up to the main menu.
    void skipLogoPages();
    // Main menu "play"; on a first start the name entry takes the name.
    void playFromMainMenu(const std::wstring& newProfileName);
    // Clears the name entry's field with Backspace and types the name.
    void typeName(const std::wstring& name);
    // Episode select "play", then the level's plate; the unlock messages
    // are closed one "ok" each, once they are open.
    void startLevel(int level);
    // Waits for the level that is loading; its unlock messages are closed
    // one "ok" each, once they are open.
    void enterLevel(const char* step);
    // The item of the id in the radial menu, once the menu is open.
    void pressMenuItem(int id, const char* what);
    // Builds a tower through the radial menu of the spot: its first tower.
    void buildTower(int spot);
    // Play (when paused), then speed 2, until the level ends in the outcome
    // (kStateWon or kStateLost) and its result window has counted everything up.
    void playOut(int outcome, const HUDLevelResultWindow** result = nullptr);
    // The tutorial's skip button and "ok" in the question that follows.
    void skipTutorial();
    // The HUD's menu button during a level, up to the in-game menu.
    void openIngameMenu(const char* step);
    // The in-game menu's button, then the screen it leads to.
    void leaveLevel(const wchar_t* button, int state, const char* step);
    // The stored stars of the level in the current profile; -1 when the
    // profile has no record of it.
    int storedStars(int episode, int level);
    // The first level won quickly once the tutorial is skipped: two towers,
    // play at speed 2, up to the result window counted up.
    void winFirstLevel();
    // The stored gems of the current profile; -1 when there are none.
    int storedGems();
    // Waits until the screen is the state, with the step in the message.
    void expectScreen(int state, float limitSeconds, const char* step);

    Player& player() { return *mPlayer; }

    test::TempDir mUserData;
    int mScreenWidth = 1366; // a fixture may set another screen first
    int mScreenHeight = 768;
    Device mDevice = Device::Fake;
    std::unique_ptr<Player> mPlayer;
};

} // namespace play
