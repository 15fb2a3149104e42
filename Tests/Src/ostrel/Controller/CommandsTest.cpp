/*
 * Plays the small level with presses and releases on OstrelMap and checks what they do to the
 * wallet, the menus, the game speed and the screen state. Combat, HUD and tutorial are fakes that
 * record calls, so the tests compare those records instead of running a real fight. A release can
 * meet a menu, spot, tower, pick-up or HUD button, and what the map does not handle goes on to the
 * HUD. When gold is short but the gems suffice, the map keeps the purchase pending in the gem
 * exchange state until ok is pressed.
 */
#include "Core/Sound/Sound.h"
#include "Src/ostrel/Combat/OstrelTowerSpecial.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Controller/FloatingPopups.h"
#include "Src/ostrel/Controller/TowerContextMenu.h"
#include "Src/ostrel/Controller/WaveHint.h"
#include "Src/ostrel/Map/BuildSpot.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Src/ostrel/Tables/ObjectProto.h"
#include "Tests/Src/ostrel/Controller/LevelFixture.h"

#include <gtest/gtest.h>

namespace
{

using test::FakeTower;

// The small level being played with every tower unlocked; the free spot 0
// lies at (300, 250), the priced spot 1 at (500, 250) and the dart tower
// stands at (600, 300).
class CommandsTest : public test::LevelTest
{
protected:
    // A press and release at the point.
    void Click(OstrelMap& map, int x, int y)
    {
        map.onMouseDown(x, y);
        map.onClick(x, y);
    }
    // A release on a HUD button of that name.
    void Button(OstrelMap& map, const std::wstring& name, int index = -1)
    {
        // Leaves this button alone on the HUD; the release at 10,710 lies inside its rectangle,
        // which spans 0,700 to 40,740.
        mWorld.mHud.mButtons.clear();
        mWorld.mHud.AddButton(name, index, {0.0f, 700.0f, 40.0f, 40.0f});
        map.onClick(10, 710);
        mWorld.mHud.mButtons.clear();
    }
    // Lets an open menu finish opening.
    static void Open(OstrelMap& map) { map.update(0.25f); }
    // The newest tower: the fixture's dart tower until another is built. The list must not be
    // empty.
    FakeTower& Tower() { return *mWorld.mCombat.mTowers.back(); }
};

TEST_F(CommandsTest, ABuildItemPaysTheUpgradedCostAndPlacesTheTower)
{
    struct Case
    {
        int mMoney, mGems;
        bool mBuilt;
        int mState;
        const wchar_t* mOffer; // the confirmation asked, or none
    };
    // The dart costs 70 and a gem is worth 50 gold, so covering 70 takes two gems. With 69 gold,
    // two gems bring the offer; one gem is too few, and nothing is asked.
    const Case cases[] = {
        {70, 0, true, kStatePlaying, nullptr},
        {69, 2, false, kStateGemExchange, L"showConfirmDialog "},
        {69, 1, false, kStatePlaying, nullptr},
    };
    for (const Case& c : cases)
    {
        // Starts afresh for each case: later ones again expect one tower and none of the earlier
        // confirmations.
        OstrelMap& map = Play();
        map.mWallet->mMoney = c.mMoney;
        map.mWallet->mGems = c.mGems;
        Click(map, 300, 250);
        ASSERT_NE(map.mContextMenu, nullptr);
        EXPECT_EQ(map.mContextMenu->mKind, TowerContextMenu::kBuildMenu);
        Open(map);
        // The item sits 80 units from the centre, 300 - 80 = 220; the sell, upgrade and purchase
        // items in later tests are pressed at the same distance.
        Click(map, 220, 250); // the dart item, left of the spot
        EXPECT_EQ(map.mWallet->mMoney, c.mBuilt ? 0 : c.mMoney) << c.mMoney << "/" << c.mGems;
        EXPECT_EQ(mWorld.mCombat.mTowers.size(), c.mBuilt ? 2u : 1u);
        EXPECT_EQ(map.getScreenState(), c.mState);
        // A refused item leaves the menu open.
        EXPECT_EQ(map.mContextMenu->mState,
                  c.mBuilt ? TowerContextMenu::kClosing : TowerContextMenu::kOpen);
        EXPECT_EQ(mWorld.mHud.Starting(L"showConfirmDialog").size(), c.mOffer ? 1u : 0u);
        if (c.mBuilt)
        {
            EXPECT_EQ(Tower().mTargetClears, 1);
            EXPECT_EQ(map.mWallet->mSpent, 70);
            EXPECT_EQ(std::count(mWorld.mTutorial.mCalls.begin(), mWorld.mTutorial.mCalls.end(),
                                 L"tower_built"),
                      1);
        }
    }
}

TEST_F(CommandsTest, TheGemsExchangeCoversTheMissingGoldOnlyWhenTheGemsArePaid)
{
    mWorld.mData.Write("ostrel/towers_sheet.csv",
                       "id;name;parent;type;levelid;cost\n10000;dart;-1;1;0;70\n"
                       "20000;cannon;-1;1;0;120\n");
    OstrelMap& map = Play();
    map.mWallet->mMoney = 100;
    map.mWallet->mGems = 5;
    SpotEntry& spot = *map.mScene->getClickable()[0];
    // Null means nothing was built yet; the purchase is remembered while the game stands still at
    // speed 0.
    EXPECT_EQ(map.buildTower(*mWorld.Tables().findProto(20000), spot), nullptr);
    EXPECT_EQ(map.getScreenState(), kStateGemExchange);
    EXPECT_EQ(map.mGameSpeed, 0.0f);
    EXPECT_EQ(mWorld.mHud.Starting(L"showConfirmDialog").size(), 1u);

    // The price covers the whole 120, not the 20 missing: 120 / 50 = 2.4, rounded up to 3 gems,
    // which bring 150 gold. That leaves 5 - 3 = 2 gems and 130 gold.
    Button(map, L"ok");
    EXPECT_EQ(map.mWallet->mGems, 2);                // three gems for 120 gold
    EXPECT_EQ(map.mWallet->mMoney, 100 + 150 - 120); // then built
    EXPECT_EQ(mWorld.mCombat.mTowers.size(), 2u);
    EXPECT_EQ(map.getScreenState(), kStatePlaying);

    // Gems spent elsewhere meanwhile: no gold, no tower.
    map.mWallet->mMoney = 100;
    map.buildTower(*mWorld.Tables().findProto(20000), *map.mScene->getClickable()[1]);
    // Two gems are fewer than the three needed, and ok checks this again at the time of payment.
    map.mWallet->mGems = 2;
    Button(map, L"ok");
    EXPECT_EQ(map.mWallet->mMoney, 100);
    EXPECT_EQ(mWorld.mCombat.mTowers.size(), 2u);
    EXPECT_EQ(map.getScreenState(), kStatePlaying);
}

TEST_F(CommandsTest, SellingRefundsHalfTheTowerAndItsParentTower)
{
    mWorld.mData.Write("ostrel/towers_sheet.csv",
                       "id;name;parent;type;levelid;cost\n10000;dart;-1;1;0;70\n"
                       "10001;dart_1;10000;1;1;90\n10002;odd;5;1;2;90\n10003;lost;77;1;3;90\n");
    struct Case
    {
        int mProto;
        // Half of the tower's own cost plus that of its parent, if the parent is a tower: 10001
        // gives (90 + 70) / 2 = 80, while 10002 and 10003 give 90 / 2 = 45.
        int mRefund;
    };
    // A base tower, a tier of it, a parent that is a unit, a parent that
    // does not exist.
    const Case cases[] = {{10000, 35}, {10001, 80}, {10002, 45}, {10003, 45}};
    for (const Case& c : cases)
    {
        OstrelMap& map = Play();
        FakeTower& tower = Tower();
        tower.mProto = mWorld.Tables().findProto(c.mProto);
        const int before = map.mWallet->mMoney;
        map.sellTower(tower);
        EXPECT_EQ(map.mWallet->mMoney - before, c.mRefund) << c.mProto;
        EXPECT_TRUE(mWorld.mCombat.mTowers.empty());
        // Deletion comes last, so the two steps before it still have a living tower.
        EXPECT_EQ(mWorld.mCombat.mCalls,
                  (std::vector<std::string>{"removeTower", "releaseHold", "deleteTower"}));
    }
}

TEST_F(CommandsTest, TheTowerMenuSellsUpgradesOrImprovesInTier)
{
    OstrelMap& map = Play();
    Click(map, 600, 300);
    ASSERT_NE(map.mContextMenu, nullptr);
    EXPECT_EQ(map.mContextMenu->mTower, &Tower());
    Open(map);
    // The press alone triggers the item; no release follows.
    map.onMouseDown(600, 220); // sell below, the one tier above

    EXPECT_EQ(mWorld.mCombat.mCalls, (std::vector<std::string>{"upgradeTower 1 90"}));
    EXPECT_EQ(map.mContextMenu->mState, TowerContextMenu::kClosing);

    // Dropped at once instead of being updated until it has closed, so the next release opens a
    // new menu.
    map.mContextMenu.reset();
    map.onClick(600, 300);
    Open(map);
    // Taken before the sale, since the tower is deleted by it.
    SpotEntry* entry = Tower().mSpotEntry;
    const int before = map.mWallet->mMoney;
    map.onMouseDown(600, 380); // sell, below
    EXPECT_EQ(map.mWallet->mMoney - before, 35);
    // The spot was hidden under its tower and comes back with the sale.
    EXPECT_TRUE(entry->mVisible);
    // The menu is still there and must not point at the deleted tower.
    EXPECT_EQ(map.mContextMenu->mTower, nullptr);
}

TEST_F(CommandsTest, AReleaseOnTheSameSpotClosesItsMenuAndElsewhereDropsIt)
{
    OstrelMap& map = Play();
    map.onClick(300, 250);
    TowerContextMenu* first = map.mContextMenu.get();
    ASSERT_NE(first, nullptr);
    map.onClick(300, 250);
    EXPECT_EQ(map.mContextMenu.get(), first);
    EXPECT_EQ(first->mState, TowerContextMenu::kClosing);

    map.mContextMenu.reset();
    map.onClick(300, 250);
    map.onClick(500, 250); // another spot: only the open menu goes
    EXPECT_EQ(map.mContextMenu, nullptr);
    // With no menu left, the second release opens one; spot 1 has a price, so the purchase is
    // offered.
    map.onClick(500, 250);
    ASSERT_NE(map.mContextMenu, nullptr);
    EXPECT_EQ(map.mContextMenu->mKind, TowerContextMenu::kPurchaseMenu);
    EXPECT_TRUE(mWorld.mHud.Starting(L"onMouseUp").empty());

    map.mContextMenu.reset();
    map.onClick(900, 600); // nothing there: on to the HUD
    EXPECT_EQ(mWorld.mHud.Starting(L"onMouseUp"), (std::vector<std::wstring>{L"onMouseUp 900,600"}));
    EXPECT_EQ(mWorld.mHud.mLastMove.x, -1.0f);
}

TEST_F(CommandsTest, WithATutorialSpotOnlyThatSpotOpensAMenu)
{
    OstrelMap& map = Play();
    map.mTutorialSpot = 1;
    map.onClick(300, 250);
    EXPECT_EQ(map.mContextMenu, nullptr);
    EXPECT_TRUE(mWorld.mHud.Starting(L"onMouseUp").empty()); // ignored, not passed on
    map.onClick(500, 250);
    EXPECT_NE(map.mContextMenu, nullptr);
}

TEST_F(CommandsTest, BuyingASpotTakesGoldAndGemsAndRemembersIt)
{
    for (int gems : {0, 1}) // the purchase stays in the profile, so the refusal first
    {
        OstrelMap& map = Play();
        map.mWallet->mGems = gems;
        map.onClick(500, 250);
        Open(map);
        map.onMouseDown(500, 330); // the one item, below the spot
        SpotEntry& entry = *map.mScene->getClickable()[1];
        EXPECT_EQ(entry.mSpot->mOwned, gems == 1);
        // The spot costs 50 gold and one gem: 250 - 50 = 200. Without the gem the gold stays
        // untouched as well.
        EXPECT_EQ(map.mWallet->mMoney, gems == 1 ? 200 : 250);
        EXPECT_EQ(map.mWallet->mGems, 0);
        EXPECT_EQ(mWorld.Progress().isSpotOwned(L"#1", 0, 0), gems == 1);
        // Closes on a refusal too, unlike the build menu.
        EXPECT_EQ(map.mContextMenu->mState, TowerContextMenu::kClosing);
    }
}

TEST_F(CommandsTest, CallingTheWaveEarlyPaysTwoGoldASecond)
{
    struct Case
    {
        int mBlock;
        bool mPaid;
    };
    // Blocks 0 and 3 let the wave be called, 1 and 2 refuse it.
    const Case cases[] = {{0, true}, {3, true}, {1, false}, {2, false}};
    for (const Case& c : cases)
    {
        OstrelMap& map = Play();
        mWorld.mHud.mUiBlock = c.mBlock;
        // From 0, the jump by the remaining 12.4 seconds shows up as setTime 124, in tenths.
        mWorld.mCombat.mClock = 0.0f;
        // 12.4 seconds at two gold each are 24.8, paid as 24: 250 + 24 = 274.
        map.mWaveHint->setTime(12.4f);
        map.mWaveHint->addMarker(100.0f, 400.0f);
        map.onMouseDown(110, 400);
        EXPECT_EQ(map.mWallet->mMoney, c.mPaid ? 274 : 250) << c.mBlock;
        EXPECT_EQ(map.mWaveHint->hasMarkers(), !c.mPaid);
        EXPECT_EQ(mWorld.mCombat.mCalls.size(), c.mPaid ? 1u : 0u);
        if (c.mPaid)
        {
            EXPECT_EQ(mWorld.mCombat.mCalls[0], "setTime 124");
            ASSERT_FALSE(map.mPopups->getPopups().empty());
            EXPECT_EQ(map.mPopups->getPopups().back()->mText, L"+ 24");
            EXPECT_EQ(map.mPopups->getPopups().back()->mKind, FloatingPopups::kMoney);
        }
        // A refused call ends the press before the HUD.
        EXPECT_EQ(mWorld.mHud.Starting(L"onMouseDown").size(), c.mPaid ? 1u : 0u);
    }
}

TEST_F(CommandsTest, TheSpeedButtonsAnswerTheTutorialsBlock)
{
    struct Case
    {
        const wchar_t* mButton;
        int mBlock;
        float mSpeed;
    };
    // Pause works under block 2, where play is refused; play works under block 1, where speed is
    // refused.
    const Case cases[] = {{L"pause_btn", 2, 0.0f}, {L"play_btn", 1, 1.0f},
                          {L"play_btn", 2, 0.5f},  {L"speed_btn", 0, 2.0f},
                          {L"speed_btn", 1, 0.5f}, {L"speed_btn_ac", 0, 0.5f}};
    for (const Case& c : cases)
    {
        OstrelMap& map = Play();
        // Pause sets 0, play 1 and speed 2, so finding 0.5 afterwards means the speed was left
        // alone.
        map.mGameSpeed = 0.5f;
        mWorld.mHud.mUiBlock = c.mBlock;
        Button(map, c.mButton);
        EXPECT_EQ(map.mGameSpeed, c.mSpeed) << c.mButton << " " << c.mBlock;
        // A refused button is still swallowed and does not reach the HUD.
        EXPECT_TRUE(mWorld.mHud.Starting(L"onMouseUp").empty()) << c.mButton;
    }
    OstrelMap& map = Play();
    Button(map, L"play_btn");
    EXPECT_EQ(mWorld.mTutorial.mCalls.back(), L"game_play");
    EXPECT_TRUE(mWorld.mHud.mVisible.at(L"play_btn_ac"));
    EXPECT_FALSE(mWorld.mHud.mVisible.at(L"play_btn"));
    EXPECT_FALSE(mWorld.mHud.mVisible.at(L"options_btn_ac"));

    Button(map, L"other_btn"); // not the controller's: the HUD has it
    EXPECT_EQ(mWorld.mHud.Starting(L"onMouseUp").size(), 1u);
}

TEST_F(CommandsTest, SpellsAreAimedFromTheirButtonAndCastOnTheMap)
{
    OstrelMap& map = Play();
    mWorld.mHud.mSpellIds = {0, 1, 2, 3, 4};
    // The spell button is given by its index, without a name; the release aims the spell and casts
    // nothing yet.
    Button(map, L"", 1);
    EXPECT_EQ(map.mAimedSpell, 1);
    // A release on the map casts at that point, starts the cooldown and ends the aiming.
    map.onClick(400, 300);
    EXPECT_EQ(mWorld.mCombat.mCalls, (std::vector<std::string>{"castSpell 1 400,300"}));
    EXPECT_EQ(mWorld.mHud.Count(L"startSpellCooldown 1"), 1);
    EXPECT_EQ(map.mAimedSpell, -1);

    Button(map, L"", 2);
    Button(map, L"", 2); // the same button again cancels
    EXPECT_EQ(map.mAimedSpell, -1);
    Button(map, L"", 4); // cast at once where released
    // 10,710 is where Button releases, so this spell needs no second click.
    EXPECT_EQ(mWorld.mCombat.mCalls.back(), "castSpell 4 10,710");
    EXPECT_EQ(map.mAimedSpell, -1);

    mWorld.mHud.mUiBlock = 1;
    Button(map, L"", 0);
    EXPECT_EQ(map.mAimedSpell, -1);
}

TEST_F(CommandsTest, ALyingGemIsPickedUpByARelease)
{
    OstrelMap& map = Play();
    auto gem = std::make_unique<OstrelTowerSpecial>();
    gem->mState = OstrelTowerSpecial::kLying;
    gem->mCurrent = {700.0f, 500.0f, 0.0f};
    mWorld.mCombat.mPickUps.push_back(std::move(gem));
    const int gems = map.mWallet->mGems;
    map.onClick(705, 500);
    EXPECT_EQ(map.mWallet->mGems, gems + 1);
    EXPECT_EQ(mWorld.mCombat.mCalls, (std::vector<std::string>{"collectPickUp"}));
}

TEST_F(CommandsTest, APressSelectsTheUnitUnderIt)
{
    OstrelMap& map = Play();
    auto unit = std::make_unique<test::FakeUnit>();
    unit->mDrawPosition = {350.0f, 100.0f, 0.0f};
    mWorld.mCombat.mUnits.push_back(std::move(unit));
    map.onMouseDown(352, 104);
    EXPECT_EQ(map.mSelectedUnit, mWorld.mCombat.mUnits[0].get());
    // A dying unit loses the selection at the next update, so the plain pointer is gone before the
    // unit is.
    mWorld.mCombat.mUnits[0]->mState = UnitView::kDying;
    map.update(0.01f);
    EXPECT_EQ(map.mSelectedUnit, nullptr);
}

} // namespace

namespace
{

// The controller gives the click of the buttons it handles; the buttons it
// leaves to the HUD sound from the HUD alone, so no release clicks twice.
TEST_F(CommandsTest, AButtonReleaseClicksOnce)
{
    mWorld.mData.Write("ostrel/data/sound/click.ogg", std::string(64, 'x'));
    mWorld.mData.Write("ostrel/sounds_sheet.csv", "simple;click\n");
    OstrelMap& map = Play();
    w7::SoundTags* tags = w7::SoundTags::Instance();
    tags->load(L"ostrel/sounds_sheet.csv");
    // The channel's number is needed to pick the click out of the device's recorded calls.
    const audio::ChannelId click = tags->getEntries().at(0).mSound->GetChannel();
    const std::string play = "Play " + std::to_string(click);
    struct Case
    {
        const wchar_t* mName;
        int mClicks;
        bool mPassedOn;
    };
    // The map handles pause_btn and play_btn_ac and clicks once for each; shop_btn is passed to
    // the HUD fake, which plays nothing.
    const Case cases[] = {{L"pause_btn", 1, false}, {L"play_btn_ac", 1, false},
                          {L"shop_btn", 0, true}};
    for (const Case& c : cases)
    {
        mWorld.mAudio.ClearCalls();
        mWorld.mHud.mCalls.clear();
        Button(map, c.mName);
        const auto& calls = mWorld.mAudio.Calls();
        EXPECT_EQ(int(std::count(calls.begin(), calls.end(), play)), c.mClicks) << c.mName;
        EXPECT_EQ(mWorld.mHud.Starting(L"onMouseUp").size(), c.mPassedOn ? 1u : 0u) << c.mName;
    }
}

} // namespace

namespace
{

TEST_F(CommandsTest, ASpotIsFoundWithinTwentyFiveUnitsOfItsCentreAndATowerWithinFifty)
{
    OstrelMap& map = Play();
    const LevelScene& scene = *map.mScene;
    // The limit itself counts for a spot: 300 + 25 is in, 326 is out.
    EXPECT_EQ(scene.findEntryAt(325.0f, 250.0f), scene.getClickable()[0]);
    EXPECT_EQ(scene.findEntryAt(326.0f, 250.0f), nullptr);
    EXPECT_EQ(scene.findEntryAt(600.0f, 300.0f), nullptr); // hidden under its tower

    FakeTower& tower = Tower();
    // For a tower the limit does not count: 49 units away is in, exactly 50 is out.
    EXPECT_EQ(map.findTowerAt(649.0f, 300.0f), &tower);
    EXPECT_EQ(map.findTowerAt(650.0f, 300.0f), nullptr);
    tower.mHasPickUp = true; // its coin lies there
    // Far from the tower at 600,300, but a tower is also found through its waiting pick-up.
    EXPECT_EQ(map.findTowerAt(700.0f, 500.0f), &tower);
}

TEST_F(CommandsTest, TheTutorialHearsOfTheTowerOnItsThirdSpot)
{
    OstrelMap& map = Play();
    for (const bool onSpot : {false, true})
    {
        mWorld.mTutorial.mCalls.clear();
        map.mContextMenu.reset();
        SpotEntry& entry = *Tower().mSpotEntry;
        // The third spot is told by its rectangle's place; the click stays at 600,300, because the
        // tower itself has not moved.
        entry.mRect = onSpot ? math::Rect<float>{876.0f, 543.0f, 40.0f, 40.0f}
                             : math::Rect<float>{580.0f, 280.0f, 40.0f, 40.0f};
        map.onClick(600, 300);
        const bool told = std::count(mWorld.mTutorial.mCalls.begin(),
                                     mWorld.mTutorial.mCalls.end(), L"tower_select_3") == 1;
        EXPECT_EQ(told, onSpot);
    }
}

TEST_F(CommandsTest, AnUpgradeOfferedForGemsGoesAheadOnceTheGemsArePaid)
{
    OstrelMap& map = Play();
    map.mWallet->mMoney = 40;
    map.mWallet->mGems = 4;
    // Sets up by hand what an offer leaves behind; the 1 and the price of 90 reach upgradeTower
    // unchanged.
    map.setPendingUpgrade(&Tower(), 1, 90.0f);
    map.setScreenState(kStateGemExchange);
    // 90 / 50 = 1.8 rounds up to two gems: 4 - 2 = 2 gems and 40 + 100 = 140 gold. The 90 is not
    // taken off the wallet here; it is handed to upgradeTower.
    Button(map, L"ok");
    EXPECT_EQ(map.mWallet->mGems, 2);
    EXPECT_EQ(map.mWallet->mMoney, 140);
    EXPECT_EQ(mWorld.mCombat.mCalls, (std::vector<std::string>{"upgradeTower 1 90"}));
    // Cleared, so a later ok does not find the same upgrade again.
    EXPECT_EQ(map.mPendingTower, nullptr);
    EXPECT_EQ(map.getScreenState(), kStatePlaying);
}

} // namespace
