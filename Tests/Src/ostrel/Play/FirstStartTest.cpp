// The first start of the game, played to the first victory: the logo pages,
// the main menu, the profile name entry, the episode and level select, the
// level with its tutorial (followed or skipped), back to the level select,
// and the gems of the victory spent in the shop on the next level's towers.

#include "Tests/Src/ostrel/Play/PlayTest.h"

#include "Core/Layer/TextLayer.h"
#include "Src/ostrel/Combat/OstrelTower.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Controller/TowerContextMenu.h"
#include "Src/ostrel/Hud/HUD.h"
#include "Src/ostrel/Hud/HUDSpellButton.h"
#include "Src/ostrel/Screens/HUDLevelPlate.h"
#include "Src/ostrel/Screens/HUDLevelResultWindow.h"
#include "Src/ostrel/Screens/HUDLevelSelect.h"
#include "Src/ostrel/Screens/HUDShopWindow.h"
#include "Src/ostrel/Tables/ObjectProto.h"
#include "Src/ostrel/Tutorial/OstrelTutorial.h"

#include <cmath>

namespace play
{
namespace
{

// A point on the lane of the first level, where spells find units.
constexpr float kLaneX = 482.0f;
constexpr float kLaneY = 427.0f;

class FirstStartTest : public PlayTest
{
protected:
    bool tutorialShown() { return player().tutorial()->isVisible(); }

    // Every spell button once: aimed by a press, cast at the lane (the
    // instant one at once); each starts cooling.
    void castEverySpell()
    {
        const size_t count = player().spellButtonCount();
        ASSERT_GT(count, 0u) << "the level has no spell";
        for (size_t i = 0; i < count; ++i)
        {
            SCOPED_TRACE("spell button " + std::to_string(i));
            player().click(*player().spellButton(i));
            if (player().hud().getSpellButtons()[i]->mPressed == 0)
            {
                player().click(player().onScreen(kLaneX, kLaneY));
            }
            EXPECT_NE(player().hud().getSpellButtons()[i]->mPressed, 0)
                << "the spell is not cast; " << player().describe();
        }
    }

    // The waves played out to the victory: the last wave on the counter
    // and stars on the result.
    void playToVictory()
    {
        const HUDLevelResultWindow* result = nullptr;
        ASSERT_NO_FATAL_FAILURE(playOut(kStateWon, &result));
        EXPECT_GE(result->mStars, 1) << "the victory shows stars";
        // The wave counter: "<n>/<n>".
        const std::wstring waves = player().hudText(L"text/waves");
        const size_t slash = waves.rfind(L'/');
        ASSERT_NE(slash, std::wstring::npos) << "no wave counter";
        const size_t space = waves.rfind(L' ', slash);
        const size_t from = space == std::wstring::npos ? 0 : space + 1;
        EXPECT_EQ(waves.substr(from, slash - from), waves.substr(slash + 1))
            << "the wave counter at the victory: " << std::string(waves.begin(), waves.end());
    }

    // From the result window to the level select: level 1 shows its stars
    // and level 2 is open.
    void backToLevelSelect()
    {
        ASSERT_TRUE(player().pressButton(L"menu")) << "result: " << player().describe();
        ASSERT_NO_FATAL_FAILURE(expectScreen(kStateLevelSelect, 2.0f, "the result's menu button"));
        ASSERT_NO_FATAL_FAILURE(expectFirstLevelWon());
    }
    // The level select on top: level 1 shows its stars, as stored, and
    // level 2 is open.
    void expectFirstLevelWon()
    {
        const auto* select = dynamic_cast<HUDLevelSelect*>(player().topWindow());
        ASSERT_NE(select, nullptr) << player().describe();
        ASSERT_GE(select->mPlates.size(), 2u);
        EXPECT_TRUE(select->mPlates[0]->mCompleted);
        EXPECT_GE(select->mPlates[0]->mStars, 1);
        EXPECT_TRUE(select->mPlates[1]->mOpen) << "the second level opens";
        EXPECT_NE(player().profiles().find("name=\"Ann\""), std::string::npos);
        EXPECT_EQ(storedStars(0, 0), select->mPlates[0]->mStars) << "the stored stars";
    }
    // A first start up to the level select after the first level won, with
    // its tutorial followed.
    void firstVictoryWithTheTutorial()
    {
        ASSERT_NO_FATAL_FAILURE(skipLogoPages());
        ASSERT_NO_FATAL_FAILURE(playFromMainMenu(L"Ann"));
        ASSERT_NO_FATAL_FAILURE(startLevel(0));
        ASSERT_NO_FATAL_FAILURE(followTutorialOnLevelOne());
        ASSERT_NO_FATAL_FAILURE(playToVictory());
        ASSERT_NO_FATAL_FAILURE(backToLevelSelect());
    }

    // The first level's tutorial as shown, then more towers, a sale and
    // every spell; the waves go on.
    void followTutorialOnLevelOne()
    {
        // Step 0: paused, only the spot the arrow shows opens a menu.
        ASSERT_TRUE(player().waitFor([&] { return tutorialShown(); }, 2.0f)) << "no tutorial step";
        EXPECT_EQ(player().map().mGameSpeed, 0.0f);
        player().click(*player().spot(2));
        EXPECT_FALSE(player().map().mContextMenu != nullptr && player().map().mContextMenu->mActive)
            << "a spot the arrow does not show opened a menu";
        ASSERT_NO_FATAL_FAILURE(buildTower(0));

        // Step 1: play.
        ASSERT_TRUE(player().pressButton(L"play_btn")) << player().describe();
        EXPECT_EQ(player().map().mGameSpeed, 1.0f) << "play in the tutorial";

        // Step 2: the first kill drops a gem; collecting it goes on.
        ASSERT_TRUE(player().waitFor([&] { return player().gem().has_value(); }, 120.0f))
            << "no gem drops; " << player().describe();
        const int gems = player().gems();
        player().seconds(0.5f);
        player().click(*player().gem());
        EXPECT_EQ(player().gems(), gems + 1) << "the gem is not collected";

        // Step 3: after the second wave, select the level's own tower; step 4:
        // upgrade it.
        ASSERT_TRUE(player().waitFor([&] { return player().map().mGameSpeed == 0.0f; }, 200.0f))
            << "the tutorial does not stop the game for the upgrade; " << player().describe();
        player().click(*player().spot(1));
        ASSERT_NO_FATAL_FAILURE(pressMenuItem(-1, "the tower's upgrade"));
        EXPECT_TRUE(player().waitFor([&] { return player().map().mGameSpeed > 0.0f; }, 2.0f))
            << "the upgrade does not resume the game; " << player().describe();

        // More towers, one sold.
        ASSERT_NO_FATAL_FAILURE(buildTower(3));
        ASSERT_NO_FATAL_FAILURE(buildTower(4));
        const int coins = player().coins();
        player().click(*player().spot(4));
        ASSERT_NO_FATAL_FAILURE(pressMenuItem(0, "the tower's sale"));
        EXPECT_GT(player().coins(), coins) << "the sale pays";
        ASSERT_NO_FATAL_FAILURE(castEverySpell());
    }
};

TEST_F(FirstStartTest, TheTutorialIsFollowedToTheFirstVictory)
{
    ASSERT_NO_FATAL_FAILURE(firstVictoryWithTheTutorial());
}

TEST_F(FirstStartTest, TheTutorialIsSkippedAndTheFirstLevelWon)
{
    ASSERT_NO_FATAL_FAILURE(skipLogoPages());
    ASSERT_NO_FATAL_FAILURE(playFromMainMenu(L"Ann"));
    ASSERT_NO_FATAL_FAILURE(startLevel(0));
    ASSERT_NO_FATAL_FAILURE(skipTutorial());

    // Without the tutorial every spot takes a tower; the budget pays two.
    ASSERT_NO_FATAL_FAILURE(buildTower(0));
    ASSERT_NO_FATAL_FAILURE(buildTower(2));
    const int coins = player().coins();
    player().click(*player().spot(2));
    ASSERT_NO_FATAL_FAILURE(pressMenuItem(0, "the tower's sale"));
    EXPECT_GT(player().coins(), coins) << "the sale pays";

    if (player().map().mGameSpeed == 0.0f)
    {
        ASSERT_TRUE(player().pressButton(L"play_btn")) << player().describe();
    }
    // The kills pay for a tower and an upgrade.
    ASSERT_TRUE(player().waitFor([&] { return player().coins() >= 70; }, 90.0f))
        << "the kills pay nothing; " << player().describe();
    ASSERT_NO_FATAL_FAILURE(buildTower(3));
    ASSERT_TRUE(player().waitFor([&] { return player().coins() >= 100; }, 90.0f))
        << "the kills pay nothing; " << player().describe();
    const int before = player().coins();
    player().click(*player().spot(0));
    ASSERT_NO_FATAL_FAILURE(pressMenuItem(-1, "the tower's upgrade"));
    EXPECT_LT(player().coins(), before) << "the upgrade costs";
    ASSERT_NO_FATAL_FAILURE(castEverySpell());
    ASSERT_NO_FATAL_FAILURE(playToVictory());

    // The result's "done": the shop after the level, whose return starts the
    // next level; its in-game menu leads to the level select.
    ASSERT_TRUE(player().pressButton(L"done")) << "result: " << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateShop, 2.0f, "the result's done"));
    ASSERT_TRUE(player().pressButton(L"return_ac")) << "shop: " << player().describe();
    ASSERT_NO_FATAL_FAILURE(enterLevel("the shop's return"));
    EXPECT_EQ(player().map().mLevelIndex, 1) << "the return starts the next level";
    ASSERT_NO_FATAL_FAILURE(leaveLevel(L"levels", kStateLevelSelect, "the in-game menu's levels"));
    ASSERT_NO_FATAL_FAILURE(expectFirstLevelWon());
}

TEST_F(FirstStartTest, GemsOfTheFirstVictoryBuyAnUpgradeForTheNextLevel)
{
    ASSERT_NO_FATAL_FAILURE(firstVictoryWithTheTutorial());
    const int earned = storedGems();

    // The shop of the level select; its tutorial step gives five gems.
    ASSERT_TRUE(player().pressButton(L"upgrade")) << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateShop, 2.0f, "the level select's shop"));
    const auto* shop = dynamic_cast<const HUDShopWindow*>(player().topWindow());
    ASSERT_NE(shop, nullptr);
    const int gems = storedGems();
    EXPECT_EQ(gems, earned + 5) << "the shop's tutorial gems";
    EXPECT_EQ(shop->mGemsText->GetText(), std::to_wstring(gems)) << "the shop shows the gems";
    EXPECT_NE(player().profiles().find("<upgrade id=\"0\" level=\"-1\"/>"), std::string::npos);

    // The first step of the first upgrade: three gems.
    const std::optional<math::Point3> buy = player().shopBuyButton(0);
    ASSERT_TRUE(buy) << "the shop offers no first upgrade";
    player().click(*buy);
    EXPECT_EQ(storedGems(), gems - 3);
    EXPECT_EQ(shop->mGemsText->GetText(), std::to_wstring(gems - 3));
    EXPECT_NE(player().profiles().find("<upgrade id=\"0\" level=\"0\"/>"), std::string::npos)
        << "the bought step is not stored";

    // The next level's tower of that kind hits harder by the bought step.
    ASSERT_TRUE(player().pressButton(L"back_ac")) << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateLevelSelect, 2.0f, "the shop's back"));
    ASSERT_NO_FATAL_FAILURE(startLevel(1));
    ASSERT_NO_FATAL_FAILURE(buildTower(0));
    player().seconds(0.5f);
    ASSERT_FALSE(player().map().mTowers.empty());
    OstrelTower& tower = *player().map().mTowers.back();
    const ObjectProto* proto = tower.getProto(-1);
    ASSERT_NE(proto, nullptr);
    ASSERT_EQ(proto->mId, 10000) << "the first tower of the menu is not the upgraded kind";
    EXPECT_EQ(tower.getBoostRecord().mStrength, std::ceil(proto->mStrength * 0.1f))
        << "the tower's damage lacks the bought step";

    // Short of gold, a tower is paid with gems once the player agrees.
    ASSERT_NO_FATAL_FAILURE(buildTower(2));
    const int coins = player().coins();
    const int gemsLeft = player().gems();
    const int price = int(proto->mCost);
    ASSERT_LT(coins, price) << "the budget still pays a tower";
    const int exchanged = (price + 49) / 50;
    ASSERT_GE(gemsLeft, exchanged) << "too few gems for the exchange";
    player().click(*player().spot(3));
    ASSERT_NO_FATAL_FAILURE(pressMenuItem(-1, "a tower short of gold"));
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateGemExchange, 1.0f, "the gems question"));
    ASSERT_TRUE(player().pressButton(L"ok")) << "the gems question: " << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStatePlaying, 1.0f, "the gems question's ok"));
    EXPECT_EQ(player().gems(), gemsLeft - exchanged);
    EXPECT_EQ(player().coins(), coins + 50 * exchanged - price) << "the exchange and the tower";
    EXPECT_EQ(storedGems(), gemsLeft - exchanged) << "the spent gems are stored";
}

} // namespace
} // namespace play
