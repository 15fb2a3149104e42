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

    const HUDLevelResultWindow* result = nullptr;
    ASSERT_NO_FATAL_FAILURE(playOut(kStateLost, &result));
    EXPECT_EQ(player().lives(), 0);
    EXPECT_EQ(result->mStars, 0) << "the defeat shows no stars";
    EXPECT_LE(storedStars(0, 0), 0) << "the defeat is stored as a win";

    ASSERT_TRUE(player().pressButton(L"restart")) << "defeat: " << player().describe();
    ASSERT_NO_FATAL_FAILURE(enterLevel("the retry"));
    EXPECT_EQ(player().coins(), budget) << "the retry's budget";
    EXPECT_EQ(player().lives(), lives) << "the retry's lives";
}

} // namespace
} // namespace play
