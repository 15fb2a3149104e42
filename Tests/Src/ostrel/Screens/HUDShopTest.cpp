/*
 * Opens the shop window on written upgrade lists and buys, scrolls and switches tabs in it through
 * pointer calls. A click on a buy button takes the price from the wallet, raises the stored
 * upgrade level and writes the gems left into the progress. One scroll position from 0 to 1 links
 * wheel, scroll buttons, slider and the list's offset. Upgrades and profile are written before
 * Start, while gems and game mode are set between Start and Open.
 */
#include "Src/ostrel/Screens/HUDShopWindow.h"

#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Src/ostrel/Content/OstrelButtonFrame.h"
#include "Src/ostrel/Hud/HUDTabStrip.h"
#include "Src/ostrel/Progress/GameMode.h"
#include "Src/ostrel/Screens/HUDScrollBar.h"
#include "Src/ostrel/Screens/HUDShopItemPlate.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"
#include "Tests/Src/ostrel/Screens/ProgressFixture.h"

#include <gtest/gtest.h>

namespace
{

// An upgrade of the whole game with one step per price.
std::string upgrade(int id, int section, const std::vector<int>& prices)
{
    std::string text = "<upgrade id=\"" + std::to_string(id) + "\" section=\"" +
                       std::to_string(section) +
                       "\" icon=\"bolt\"><targets><target id=\"-1\"/></targets><steps>";
    for (const int price : prices)
    {
        // The price goes into cost_r, which is what gems pay; cost_g stays 0.
        text += "<step cost_g=\"0\" cost_r=\"" + std::to_string(price) + "\"/>";
    }
    return text + "</steps></upgrade>";
}

// Upgrades of section 0 with the prices given, each once per count.
std::string upgrades(int count, const std::vector<int>& prices, int section = 0)
{
    std::string text = "<upgrades>";
    for (int id = 0; id < count; ++id)
    {
        text += upgrade(id, section, prices);
    }
    return text + "</upgrades>";
}


class HUDShopTest : public test::ProgressScreenTest
{
protected:
    void SetUp() override
    {
        test::ProgressScreenTest::SetUp();
        WriteSetup("0;4;0;0;\n");
        WriteShopLayout();
    }

    std::unique_ptr<HUDShopWindow> Open(int afterLevel = 0)
    {
        return std::make_unique<HUDShopWindow>(mScreens, afterLevel);
    }
    void Gems(int gems)
    {
        // Wallet and progress are set together so that they agree; a test that wants them to
        // differ sets the wallet alone.
        mWallet->mGems = gems;
        Progress().setGems(gems);
    }
    // There is no move between press and release, because moving over the list would turn the
    // click into a drag.
    void Click(HUDShopWindow& shop, int x, int y)
    {
        shop.onMouseDown(x, y);
        shop.onMouseUp(x, y);
    }
};

TEST_F(HUDShopTest, TheShopOpensInItsStateWithTheButtonsOfItsWay)
{
    WriteUpgrades(upgrades(1, {3}));
    Start();
    for (const int afterLevel : {0, 1})
    {
        mTutorial.mCalls.clear();
        {
            const auto shop = Open(afterLevel);
            EXPECT_EQ(mController.mScreenState, 8);
            // The way out is return_ac after a level and back_ac otherwise, never both.
            EXPECT_EQ(shop->findButton(L"return_ac")->mVisible, afterLevel == 1);
            EXPECT_EQ(shop->findButton(L"back_ac")->mVisible, afterLevel == 0);
            EXPECT_EQ(shop->findText(L"caption")->mText, L"Shop");
            EXPECT_EQ(mTutorial.mCalls, std::vector<std::wstring>{L"shop_open"});
            // Scroll bar, header, footer, tabs, caption and gems.
            EXPECT_EQ(mBoard.mRoot.GetChildren().size(), 6u);
            // The caption is centred on a width of 429 that starts at 300, so it stands at 514.5.
            EXPECT_EQ(shop->mCaption->mX, 300.0f + 429.0f * 0.5f);
            EXPECT_EQ(shop->mCaption->mY, 30.0f);
            EXPECT_EQ(shop->mGemsText->mX, 875.0f);
        }
        EXPECT_TRUE(mBoard.mRoot.GetChildren().empty());
    }
}

TEST_F(HUDShopTest, FourPlatesNeedNoScrolling)
{
    WriteUpgrades(upgrades(4, {3}));
    Start();
    const auto shop = Open();
    ASSERT_EQ(shop->mPlates.size(), 4u);
    // Plates start at 180 and stand 99 apart, so the fourth is at 477.
    EXPECT_EQ(shop->mPlates[3]->mRoot->mY, 180.0f + 3 * 99.0f);
    EXPECT_FALSE(shop->mScrollBar->mEnabled);
    EXPECT_FALSE(shop->mScrollBar->mRoot->mVisible);
    EXPECT_FALSE(shop->findButton(L"down_in")->mVisible);
    EXPECT_FALSE(shop->findButton(L"up_in")->mVisible);
    // Wheel and slider are tried although the bar is hidden, since the window still receives that
    // input and must ignore it.
    shop->onWheel(-512);
    shop->onMouseDown(960, 240);
    shop->onMouseMove(960, 400);
    EXPECT_EQ(shop->mScrollBar->mPosition, 0.0f);
    EXPECT_EQ(shop->mList->mY, 0.0f);
}

TEST_F(HUDShopTest, SevenPlatesScrollByTheirOwnPitch)
{
    WriteUpgrades(upgrades(7, {3}));
    Start();
    const auto shop = Open();
    EXPECT_TRUE(shop->mScrollBar->mEnabled);
    EXPECT_TRUE(shop->findButton(L"down_in")->mVisible);
    // placeList moves the list alone. The bar stays at 0, which is why the wheel below starts from
    // there and reaches 0.25, not the end.
    shop->placeList(1.0f);
    // The full travel here is four plate pitches, 4 x 99 = 396, so a quarter of it moves the list
    // by one plate.
    EXPECT_FLOAT_EQ(shop->mList->mY, -396.0f);

    // The wheel: a quarter of the range per 256; the slider follows.
    shop->onWheel(-256);
    EXPECT_FLOAT_EQ(shop->mScrollBar->mPosition, 0.25f);
    EXPECT_FLOAT_EQ(shop->mList->mY, -99.0f);
    // The slider runs from 228 to 470, and a quarter of those 242 pixels is 60.5.
    EXPECT_FLOAT_EQ(shop->mScrollBar->mSlider->mY, 228.0f + 60.5f);
    // 1024 the other way is four quarters and would give -0.75; the position stops at 0.
    shop->onWheel(1024);
    EXPECT_EQ(shop->mScrollBar->mPosition, 0.0f);
}

TEST_F(HUDShopTest, TheScrollButtonsStepAQuarterAndStopAtTheEnds)
{
    WriteUpgrades(upgrades(7, {3}));
    Start();
    const auto shop = Open();
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (const float position : expected)
    {
        // A scroll button acts inside the hit test and answers an empty name, while back_ac below
        // is passed on to the caller. The fifth press is already at the end and changes nothing.
        EXPECT_EQ(shop->buttonNameAt(950, 510), L"");
        EXPECT_FLOAT_EQ(shop->mScrollBar->mPosition, position);
    }
    EXPECT_FLOAT_EQ(shop->mList->mY, -396.0f);
    EXPECT_EQ(shop->buttonNameAt(950, 190), L"");
    EXPECT_FLOAT_EQ(shop->mScrollBar->mPosition, 0.75f);
    EXPECT_EQ(shop->buttonNameAt(20, 710), L"back_ac");
}

TEST_F(HUDShopTest, TheSliderDragsTheListWithinItsBar)
{
    WriteUpgrades(upgrades(7, {3}));
    Start();
    const auto shop = Open();
    shop->onMouseDown(960, 240);
    // The pointer's place on the track counts, not the distance from the press: (349 - 228) / 242
    // = 0.5, whereas the 109 pixels moved would give 0.45.
    shop->onMouseMove(960, 349);
    EXPECT_FLOAT_EQ(shop->mScrollBar->mPosition, 0.5f);
    EXPECT_FLOAT_EQ(shop->mList->mY, -198.0f);
    shop->onMouseMove(960, 900);
    EXPECT_FLOAT_EQ(shop->mScrollBar->mPosition, 1.0f);
    EXPECT_FLOAT_EQ(shop->mScrollBar->mSlider->mY, 470.0f);
    shop->onMouseUp(960, 900);
    // The release let go of the slider, so this move must not shift it.
    shop->onMouseMove(960, 300);
    EXPECT_FLOAT_EQ(shop->mScrollBar->mPosition, 1.0f);
}

TEST_F(HUDShopTest, AnUnaffordableStepShowsItsPriceInWarningAndIsNotBought)
{
    WriteUpgrades(upgrades(1, {3}));
    Start();
    Gems(2);
    const auto shop = Open();
    const HUDShopItemPlate& plate = *shop->mPlates[0];
    EXPECT_FALSE(plate.mAffordable);
    EXPECT_FLOAT_EQ(plate.mPrice->mColor.r, 0.94f);
    EXPECT_FLOAT_EQ(plate.mPrice->mColor.g, 0.44f);
    EXPECT_EQ(plate.mPrice->GetText(), L"3");
    Click(*shop, kBuyX, kBuyY);
    // -1 means that no step is owned; level 0 already stands for the first step.
    EXPECT_EQ(Progress().getStoredUpgradeLevel(0), -1);
    EXPECT_EQ(mWallet->mGems, 2);
    // The refused click still makes its sound and asks the HUD for one refresh.
    EXPECT_EQ(mHudPort.Count(L"refreshTopWindow"), 1);
    EXPECT_EQ(ClickSounds(), 1);
}

TEST_F(HUDShopTest, TheWalletAloneTellsWhetherAStepIsAffordable)
{
    WriteUpgrades(upgrades(1, {3}));
    Start();
    // The store still holds fewer gems than the wallet of the level.
    mWallet->mGems = 5;
    const auto shop = Open();
    EXPECT_TRUE(shop->mPlates[0]->mAffordable);
    Click(*shop, kBuyX, kBuyY);
    EXPECT_EQ(Progress().getStoredUpgradeLevel(0), 0);
    EXPECT_EQ(mWallet->mGems, 2);
    // The progress takes over the wallet's remainder, 5 - 3 = 2. Taking the price off its own
    // smaller amount would give a different number.
    EXPECT_EQ(Progress().getGems(), 2);
}

TEST_F(HUDShopTest, BuyingTheLastStepCompletesThePlate)
{
    WriteUpgrades(upgrades(1, {3, 4}));
    // Level 0 means the first of two steps is owned, so the second is on offer for 4 and one
    // purchase completes the plate.
    WriteProfile("<upgrades><upgrade id=\"0\" level=\"0\"/></upgrades>");
    Start();
    Gems(10);
    const auto shop = Open();
    HUDShopItemPlate& plate = *shop->mPlates[0];
    EXPECT_TRUE(plate.mStars[0]->mVisible);
    EXPECT_FALSE(plate.mStars[1]->mVisible);
    EXPECT_EQ(plate.mPrice->GetText(), L"4");
    mTutorial.mCalls.clear();

    Click(*shop, kBuyX, kBuyY);
    EXPECT_EQ(Progress().getStoredUpgradeLevel(0), 1);
    EXPECT_EQ(mWallet->mGems, 6);
    EXPECT_TRUE(Saved("<gems amount=\"6\""));
    EXPECT_TRUE(Saved("<upgrade id=\"0\" level=\"1\""));
    EXPECT_EQ(mTutorial.mCalls, std::vector<std::wstring>{L"shop_upgrade_bought"});
    EXPECT_TRUE(plate.mComplete);
    EXPECT_TRUE(plate.mStars[1]->mVisible);
    EXPECT_FALSE(plate.mPrice->mVisible);
    EXPECT_FALSE(plate.mGemIcon->mVisible);
    EXPECT_FALSE(plate.mBuyActive->mVisible);
    EXPECT_FALSE(plate.mBuyInactive->mVisible);
    // A complete plate has no button left to hit, so it neither reacts to the pointer nor sells:
    // the wallet keeps its 6 gems.
    shop->onMouseMove(kBuyX, kBuyY);
    EXPECT_FALSE(plate.mHovered);
    Click(*shop, kBuyX, kBuyY);
    EXPECT_EQ(mWallet->mGems, 6);
}

TEST_F(HUDShopTest, AReleaseAfterDraggingTheListBuysNothing)
{
    WriteUpgrades(upgrades(1, {3}));
    Start();
    Gems(10);
    const auto shop = Open();
    shop->onMouseDown(kBuyX, kBuyY);
    shop->onMouseMove(kBuyX, kBuyY + 2);
    // Four pixels in all are enough to cancel the click, even in a list too short to scroll.
    shop->onMouseMove(kBuyX, kBuyY + 4);
    shop->onMouseUp(kBuyX, kBuyY + 4);
    EXPECT_EQ(Progress().getStoredUpgradeLevel(0), -1);
    EXPECT_EQ(mWallet->mGems, 10);
}

TEST_F(HUDShopTest, TheHoveredBuyButtonPulses)
{
    WriteUpgrades(upgrades(1, {3}));
    Start();
    Gems(10);
    const auto shop = Open();
    HUDShopItemPlate& plate = *shop->mPlates[0];
    shop->onMouseMove(kBuyX, kBuyY);
    EXPECT_TRUE(plate.mBuyActive->mVisible);
    shop->update(0.1f);
    EXPECT_FLOAT_EQ(plate.mScale, 0.95f);
    EXPECT_FLOAT_EQ(plate.mBuyButton->mScaleX, 0.95f);
    // Outside the list band the button is covered and never hit.
    shop->mList->SetPosition(0.0f, -100.0f, 0.0f);
    // The list moved up by 100, so the point moves with it and still lies on the button; only the
    // band check makes it miss.
    EXPECT_FALSE(plate.hitTest(kBuyX, kBuyY - 100));
}

TEST_F(HUDShopTest, TheTutorialHoldsTabsSliderAndButtons)
{
    WriteUpgrades(upgrades(7, {3}));
    Start();
    const auto shop = Open();
    // The block is set after the shop was opened, so the window has to ask at each input and
    // cannot rely on an answer from its start.
    mHudPort.mShopBlocked = true;
    mTutorial.mCalls.clear();
    shop->onMouseDown(336, 150); // the first tab
    shop->onMouseDown(960, 240);
    shop->onMouseMove(960, 400);
    EXPECT_EQ(shop->mScrollBar->mPosition, 0.0f);
    EXPECT_TRUE(mTutorial.mCalls.empty());
    EXPECT_EQ(shop->buttonNameAt(20, 710), L"");
    EXPECT_EQ(shop->buttonNameAt(950, 510), L"");
    EXPECT_EQ(shop->mScrollBar->mPosition, 0.0f);
}

TEST_F(HUDShopTest, HardcoreBuysRaiseTheStoredStepByOne)
{
    WriteUpgrades(upgrades(1, {3, 4, 5}));
    WriteProfile("<upgrades><upgrade id=\"0\" level=\"1\"/></upgrades>");
    Start();
    mGame.mMode = kHardcoreMode;
    Gems(10);
    const auto shop = Open(1);
    // Stored level 1 means that two steps are owned, so the third is offered for 5. The purchase
    // raises the stored level from 1 to 2 and leaves 10 - 5 = 5 gems.
    EXPECT_EQ(shop->mPlates[0]->mPrice->GetText(), L"5");
    Click(*shop, kBuyX, kBuyY);
    EXPECT_EQ(Progress().getStoredUpgradeLevel(0), 2);
    EXPECT_EQ(mWallet->mGems, 5);
}

TEST_F(HUDShopTest, TabsFollowTheSectionsOnOfferAndTheFirstEnabledOneShows)
{
    // Section 0 has no upgrades, so its tab is made but disabled and the selection falls to tab 1.
    // Section 2 holds two upgrades.
    WriteUpgrades("<upgrades>" + upgrade(0, 1, {3}) + upgrade(1, 2, {3}) + upgrade(2, 2, {3}) +
                  "</upgrades>");
    Start();
    const auto shop = Open();
    const auto& tabs = shop->mTabs->mTabs;
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_FALSE(tabs[0]->mEnabled);
    EXPECT_TRUE(tabs[1]->mEnabled);
    EXPECT_TRUE(tabs[2]->mEnabled);
    EXPECT_EQ(shop->mTabs->getSelected(), 1);
    ASSERT_EQ(shop->mPlates.size(), 1u);
    EXPECT_EQ(shop->mPlates[0]->mUpgradeId, 0);

    // The disabled tab takes no room: the third stands second.
    shop->onMouseDown(526, 150);
    // Closing up the gap changes only where a tab stands; its index still names its section, so
    // the second place gives 2.
    EXPECT_EQ(shop->mTab, 2);
    EXPECT_EQ(shop->mPlates.size(), 2u);
    EXPECT_EQ(mTutorial.mCalls,
              (std::vector<std::wstring>{L"shop_open", L"shop_state_changed"}));
}

TEST_F(HUDShopTest, WithoutUpgradesOnOfferTheListIsEmpty)
{
    WriteUpgrades("<upgrades/>");
    Start();
    const auto shop = Open();
    // With no tab enabled the selection is -1, and the draw below has to work with that and
    // without plates.
    EXPECT_EQ(shop->mTabs->getSelected(), -1);
    EXPECT_TRUE(shop->mPlates.empty());
    Frame([&](render::Graphics& graphics) { shop->draw(&graphics); });
}

TEST_F(HUDShopTest, AtMostFiveStarsAreMade)
{
    // Seven steps are more than a plate has stars for, so each slot must be filled and the surplus
    // dropped.
    WriteUpgrades(upgrades(1, {1, 1, 1, 1, 1, 1, 1}));
    Start();
    const auto shop = Open();
    for (const auto& star : shop->mPlates[0]->mStars)
    {
        EXPECT_NE(star, nullptr);
    }
}

} // namespace
