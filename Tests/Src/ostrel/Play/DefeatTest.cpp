// A level played without a tower is lost: the defeat result, nothing stored
// as a win, and the retry starts the level again with its budget.

#include "Tests/Src/ostrel/Play/PlayTest.h"

#include "Src/ostrel/Screens/HUDLevelResultWindow.h"

namespace play
{
namespace
{

class DefeatTest : public PlayTest
{
};

TEST_F(DefeatTest, ALevelWithoutTowersIsLostAndRetriedWithItsBudget)
{
    ASSERT_NO_FATAL_FAILURE(skipLogoPages());
    ASSERT_NO_FATAL_FAILURE(playFromMainMenu(L"Bob"));
    ASSERT_NO_FATAL_FAILURE(startLevel(0));
    ASSERT_NO_FATAL_FAILURE(skipTutorial());
    const int budget = player().coins();
    const int lives = player().lives();
    ASSERT_GT(budget, 0) << player().describe();
    ASSERT_GT(lives, 0);

    ASSERT_TRUE(player().pressButton(L"play_btn")) << player().describe();
    ASSERT_TRUE(player().pressButton(L"speed_btn")) << player().describe();
    ASSERT_TRUE(player().waitFor([&] { return player().screen() != kPlaying; }, 400.0f))
        << "the level does not end; " << player().describe();
    ASSERT_EQ(player().screen(), kLost) << "lives " << player().lives();
    EXPECT_EQ(player().lives(), 0);
    ASSERT_TRUE(player().waitFor(
        [&]
        {
            const auto* result = dynamic_cast<HUDLevelResultWindow*>(player().topWindow());
            return result != nullptr && result->mState == 5;
        },
        10.0f))
        << "no defeat result; " << player().describe();
    EXPECT_EQ(dynamic_cast<HUDLevelResultWindow*>(player().topWindow())->mStars, 0);
    EXPECT_LE(storedStars(0, 0), 0) << "the defeat is stored as a win";

    ASSERT_TRUE(player().pressButton(L"restart")) << "defeat: " << player().describe();
    ASSERT_NO_FATAL_FAILURE(enterLevel("the retry"));
    EXPECT_EQ(player().coins(), budget) << "the retry's budget";
    EXPECT_EQ(player().lives(), lives) << "the retry's lives";
}

} // namespace
} // namespace play
