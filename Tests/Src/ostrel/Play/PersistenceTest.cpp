// What a player keeps between two runs of the program: quit from the main
// menu, start again on the same per-user folder, find the profile, its stars,
// gems and open levels; a second profile created, played and deleted; the
// first one selected again and renamed.

#include "Tests/Src/ostrel/Play/PlayTest.h"

#include "Framework/GameWindow.h"
#include "Src/ostrel/Board/GameWindow.h"
#include "Src/ostrel/Game.h"
#include "Src/ostrel/Hud/HUDWindow.h"
#include "Src/ostrel/Screens/HUDLevelPlate.h"
#include "Src/ostrel/Screens/HUDLevelSelect.h"
#include "Src/ostrel/Tutorial/OstrelTutorial.h"

namespace play
{
namespace
{

// One long test carries a single profile through both runs. The stars and gems noted after the
// first victory are the baseline for every later check, so the order of the steps matters.
class PersistenceTest : public PlayTest
{
protected:
    // Level select "back", then episode select "back".
    void backToMainMenu()
    {
        ASSERT_TRUE(player().pressButton(L"back")) << player().describe();
        ASSERT_NO_FATAL_FAILURE(expectScreen(kStateEpisodeSelect, 2.0f, "the level select's back"));
        ASSERT_TRUE(player().pressButton(L"back")) << player().describe();
        ASSERT_NO_FATAL_FAILURE(expectScreen(kStateMainMenu, 2.0f, "the episode select's back"));
    }
    // Needs the level select on top. It compares the plates on the screen with the stored stars,
    // so a level select that shows old progress fails even when the file is right. The step's name
    // tells the calls of the two runs apart in a failure.
    void expectFirstLevelWon(const char* step)
    {
        const auto* select = dynamic_cast<HUDLevelSelect*>(player().topWindow());
        ASSERT_NE(select, nullptr) << step;
        ASSERT_GE(select->mPlates.size(), 2u) << step;
        EXPECT_TRUE(select->mPlates[0]->mCompleted) << step;
        EXPECT_EQ(select->mPlates[0]->mStars, storedStars(0, 0)) << step;
        EXPECT_TRUE(select->mPlates[1]->mOpen) << step;
    }
    // The profile strip of the main menu.
    void openProfiles()
    {
        // The strip is reached by a fixed canvas point and not by a button name. The click
        // converts it to window coordinates, so it does not depend on the window's size, but
        // moving the strip on the canvas would break it.
        player().click({512.0f, 740.0f, 0.0f});
        ASSERT_NO_FATAL_FAILURE(
            expectScreen(kStateProfiles, 2.0f, "the main menu's profile strip"));
    }
};

TEST_F(PersistenceTest, TheProfileOutlivesTheProgramAndASecondOneComesAndGoes)
{
    ASSERT_NO_FATAL_FAILURE(skipLogoPages());
    ASSERT_NO_FATAL_FAILURE(playFromMainMenu(L"Ann"));
    ASSERT_NO_FATAL_FAILURE(startLevel(0));
    ASSERT_NO_FATAL_FAILURE(winFirstLevel());
    // The won level leaves its result window on top, and that window owns this button.
    ASSERT_TRUE(player().pressButton(L"menu")) << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateLevelSelect, 2.0f, "the result's menu"));
    // Both numbers are taken before the quit, so that later reads are compared with the first run
    // and not with each other.
    const int stars = storedStars(0, 0);
    const int gems = storedGems();
    ASSERT_GE(stars, 1);
    ASSERT_GE(gems, 0);
    ASSERT_NO_FATAL_FAILURE(expectFirstLevelWon("the first run"));

    // Quit from the main menu: the program's window goes.
    ASSERT_NO_FATAL_FAILURE(backToMainMenu());
    ASSERT_TRUE(player().pressButton(L"cloze")) << player().describe();
    // The old game object must still exist here, as its window is asked whether it has ended; the
    // restart may come only after this.
    ASSERT_TRUE(player().waitFor([&] { return player().game().GetWindow()->IsTerminated(); }, 2.0f))
        << "the game does not quit";

    // The second run finds the profile: no name entry, the same progress.
    ASSERT_NO_FATAL_FAILURE(restartGame());
    ASSERT_NO_FATAL_FAILURE(skipLogoPages());
    EXPECT_TRUE(player().windowShows(L"Ann")) << "the main menu shows the profile";
    // The empty name stands for a profile that already exists, where nothing has to be typed.
    ASSERT_NO_FATAL_FAILURE(playFromMainMenu(L""));
    ASSERT_TRUE(player().pressButton(L"play")) << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateLevelSelect, 2.0f, "the episode's play"));
    EXPECT_EQ(storedStars(0, 0), stars);
    ASSERT_NO_FATAL_FAILURE(expectFirstLevelWon("the second run"));
    ASSERT_NO_FATAL_FAILURE(startLevel(1));
    // This is read right after the level starts, before a kill could drop a gem and change the
    // count.
    EXPECT_EQ(player().gems(), gems) << "the level shows the stored gems";
    ASSERT_NO_FATAL_FAILURE(leaveLevel(L"mmenu", kStateMainMenu, "the in-game menu's main menu"));

    // A second profile: created, current, played, then deleted; the first
    // one is selected again by its slot.
    ASSERT_NO_FATAL_FAILURE(openProfiles());
    ASSERT_TRUE(player().pressButton(L"create")) << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateNewProfile, 2.0f, "create"));
    ASSERT_NO_FATAL_FAILURE(typeName(L"Dee"));
    ASSERT_TRUE(player().pressButton(L"ok")) << player().describe();
    // The wait is for leaving the name entry and not for a certain screen, because two screens are
    // accepted next: the profile list or the main menu.
    ASSERT_TRUE(player().waitFor([&] { return player().screen() != kStateNewProfile; }, 2.0f));
    player().seconds(0.5f);
    EXPECT_NE(player().profiles().find("currentProfile=\"Dee\""), std::string::npos)
        << player().profiles();
    // From the main menu the list is opened by hand, so both ways meet with the profile list on
    // top.
    if (player().screen() != kStateProfiles)
    {
        ASSERT_NO_FATAL_FAILURE(expectScreen(kStateMainMenu, 2.0f, "the new profile"));
        ASSERT_NO_FATAL_FAILURE(openProfiles());
    }
    EXPECT_TRUE(player().windowShows(L"Dee"));
    EXPECT_TRUE(player().windowShows(L"Ann"));

    // The new profile plays from the start: only the first level is open,
    // and its tutorial shows.
    ASSERT_TRUE(player().pressButton(L"back")) << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateMainMenu, 2.0f, "the profiles' back"));
    ASSERT_NO_FATAL_FAILURE(playFromMainMenu(L""));
    ASSERT_TRUE(player().pressButton(L"play")) << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateLevelSelect, 2.0f, "the episode's play"));
    // The window is looked up afresh, since this level select was opened for another profile than
    // the one checked before.
    const auto* select = dynamic_cast<HUDLevelSelect*>(player().topWindow());
    ASSERT_NE(select, nullptr);
    ASSERT_GE(select->mPlates.size(), 2u);
    EXPECT_FALSE(select->mPlates[0]->mCompleted) << "the new profile has won nothing";
    EXPECT_FALSE(select->mPlates[1]->mOpen) << "the new profile's second level is open";
    ASSERT_NO_FATAL_FAILURE(startLevel(0));
    EXPECT_TRUE(player().waitFor([&] { return player().tutorial()->isVisible(); }, 2.0f))
        << "the new profile's tutorial";
    // A missing gem text reads as -1, so zero also proves that the counter is shown.
    EXPECT_EQ(player().gems(), 0) << "the new profile's gems";
    ASSERT_NO_FATAL_FAILURE(leaveLevel(L"mmenu", kStateMainMenu, "the in-game menu's main menu"));
    ASSERT_NO_FATAL_FAILURE(openProfiles());

    // The second profile is still the current one here, and it is the one the checks below expect
    // to be gone.
    ASSERT_TRUE(player().pressButton(L"delete")) << player().describe();
    // The question is a modal window of the board. Button presses go to the modal window first, so
    // the next "ok" answers the question and not the list beneath it.
    ASSERT_TRUE(
        player().waitFor([&] { return player().board().getModalWindow() != nullptr; }, 2.0f))
        << "the deletion asks nothing; " << player().describe();
    player().seconds(0.5f);
    ASSERT_TRUE(player().pressButton(L"ok")) << "the deletion: " << player().describe();
    player().seconds(0.5f);
    // With the quotes the search matches a whole attribute value, which covers both the profile's
    // own entry and the mark of the current one.
    EXPECT_EQ(player().profiles().find("\"Dee\""), std::string::npos) << player().profiles();
    EXPECT_FALSE(player().windowShows(L"Dee"));

    // The slot is found by the name it shows, so the test does not rely on the order of the list
    // after the deletion.
    std::optional<math::Point3> slot;
    for (const HUDWindow::Text& text : player().topWindow()->mTexts)
    {
        // The whole text must match here, while windowShows is content with a part of it.
        if (text.mText == L"Ann")
        {
            // The text's key also names its anchor, whose centre is the point to click. Without an
            // anchor the slot stays empty and the assertion below stops the test.
            slot = player().textAnchor(text.mKey);
        }
    }
    ASSERT_TRUE(slot) << "no slot shows the first profile; " << player().describe();
    player().click(*slot);
    // The click alone must make the profile current and store that; no other button is pressed in
    // between.
    EXPECT_NE(player().profiles().find("currentProfile=\"Ann\""), std::string::npos)
        << player().profiles();
    EXPECT_EQ(storedStars(0, 0), stars) << "the first profile keeps its stars";

    // Renamed, it keeps what it won.
    ASSERT_TRUE(player().pressButton(L"rename")) << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateRenameProfile, 2.0f, "rename"));
    ASSERT_NO_FATAL_FAILURE(typeName(L"Bea"));
    ASSERT_TRUE(player().pressButton(L"ok")) << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateProfiles, 2.0f, "the renamed profile"));
    EXPECT_NE(player().profiles().find("currentProfile=\"Bea\""), std::string::npos)
        << player().profiles();
    // The old name must be gone altogether, which tells a renamed profile from a copied one.
    EXPECT_EQ(player().profiles().find("\"Ann\""), std::string::npos);
    EXPECT_EQ(storedStars(0, 0), stars) << "the renamed profile keeps its stars";
    EXPECT_EQ(storedGems(), gems);
    EXPECT_TRUE(player().windowShows(L"Bea"));
    ASSERT_TRUE(player().pressButton(L"back")) << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateMainMenu, 2.0f, "the profiles' back"));
}

} // namespace
} // namespace play
