/*
 * Checks the round menu of a build spot or tower: which items it offers, where they lie, what they
 * cost and how they are drawn. A test creates a menu at a centre, fills it with one of the setup
 * methods, and advances it with update, since items can be chosen only once it is open. itemAt
 * then answers presses and also remembers what is hovered, which drawRange uses. Menus share one
 * context that points to the fixture's money, gems and locks, so changing those affects a menu
 * already on screen.
 */
#include "Src/ostrel/Controller/TowerContextMenu.h"

#include "Src/ostrel/Content/AttributedString.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Src/ostrel/Controller/RangeCircle.h"
#include "Src/ostrel/Controller/UiPictures.h"
#include "Src/ostrel/Map/BuildSpot.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Src/ostrel/Tables/ObjectProto.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/GameDataFixture.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"
#include "Tests/Src/ostrel/Fakes/RecordingCombat.h"
#include "Tests/Src/ostrel/Fakes/RecordingTutorialSink.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <set>

namespace
{

// Four tower lines; the dart line has three tiers, each requiring the one
// before, and the totem (40000) two in-tier improvements at 25 each.
const char* const kTowers =
    "id;name;parent;type;levelid;require;cost;r;stars;special;tierUpdates;tierCost\n"
    "10000;dart;-1;1;0;0;70;200;0;aim air;0;0\n"
    "10001;dart_1;10000;1;1;0;80;220;1;;0;0\n"
    "10002;dart_2;10000;1;2;1;110;240;2;;0;0\n"
    "10100;dart_venom;10000;1;3;2;160;250;0;;0;0\n"
    "20000;cannon;-1;1;0;0;120.7;180;0;;0;0\n"
    "30000;artillery;-1;1;0;0;90;300;0;;0;0\n"
    "40000;totem;-1;1;0;0;60;150;0;boost;2;25\n";

// The "ostrel/ui" price-tag icons, the tables of the sheet above, and a menu
// context where every id is unlocked unless listed as locked.
class TowerContextMenuTest : public test::GameDataTest
{
protected:
    void SetUp() override
    {
        test::GameDataTest::SetUp();
        // The log goes into a string so that tests can look for the messages about broken data.
        test::LogText::Capture(&mLog);
        // The two currency icons are the only pictures, so the first textured vertex of a frame
        // belongs to a price and its colour can be read directly.
        test::LayoutWriter()
            .AddPicture("ui/context_money", 0, 0, 10, 8)
            .AddPicture("ui/context_gem", 0, 0, 8, 8)
            .Write(mData.Dir(), "ostrel/data/ui_parts");
        OstrelResources::Instance()->loadAnimationFolder(L"ostrel/data/ui_parts");
        mData.Write("ostrel/towers_sheet.csv", kTowers);
        // Units and ammunition get a header and no rows, because the menus need only the tower
        // lines.
        mData.Write("ostrel/units_sheet.csv", "id;name;parent;type\n");
        mData.Write("ostrel/ammo_sheet.csv", "id;name;parent;type\n");
        mData.Write("ostrel/setup_sheet.csv", "0;4;4;0;0\n");
        // All the sheets must be written before this call reads them.
        mTables.load();
        mContext.mTables = &mTables;
        // The second function looks into mLocked when it is called, so a test can change the set
        // between two menus.
        mContext.mBought = {[](int) { return -1; },
                            [this](int id) { return mLocked.count(id) == 0; }};
        // Passed by address: a later change of mMoney reaches the open menu without setting it up
        // again.
        mContext.mMoney = &mMoney;
        mContext.mGems = &mGems;
        mContext.mPictures = &mPictures;
        mContext.mTutorial = &mTutorial;
    }

    // There is one spot and one entry for the whole fixture. A second call replaces the spot and
    // returns the same entry, so menus set up earlier then refer to the new one. The rectangle is
    // centred on the given point.
    SpotEntry& Spot(float x, float y, const char* parameters = "")
    {
        tinyxml2::XMLDocument document;
        document.Parse((std::string("<spot>") + parameters + "</spot>").c_str());
        mSpot = std::make_unique<BuildSpot>(document.RootElement());
        mEntry.mSpot = mSpot.get();
        mEntry.mRect = {x - 20.0f, y - 20.0f, 40.0f, 40.0f};
        return mEntry;
    }
    std::unique_ptr<TowerContextMenu> Menu(float x, float y)
    {
        auto menu = std::make_unique<TowerContextMenu>(mContext);
        menu->mCentreX = x;
        menu->mCentreY = y;
        return menu;
    }
    // A single step of 0.25 outlasts the opening, which ends after more than 0.1 and at most 0.21.
    static void Open(TowerContextMenu& menu) { menu.update(0.25f); }
    // A tower of the dart line at its base tier, on the spot.
    test::FakeTower& Dart(SpotEntry& entry)
    {
        // Base and current prototype are the same row, which makes it a tower without upgrades.
        // The tower is shared too, so tests change its level or line through mTower or the
        // returned reference.
        mTower.mBase = mTables.findProto(10000);
        mTower.mProto = mTower.mBase;
        mTower.mBaseId = 10000;
        mTower.mSpotEntry = &entry;
        mTower.mX = 500.0f;
        mTower.mY = 400.0f;
        return mTower;
    }

    std::wstring mLog;
    GameTables mTables;
    MenuContext mContext;
    UiPictures mPictures;
    test::RecordingTutorialSink mTutorial;
    std::set<int> mLocked;
    int mMoney = 1000;
    int mGems = 10;
    std::unique_ptr<BuildSpot> mSpot;
    SpotEntry mEntry;
    test::FakeTower mTower;
};

TEST_F(TowerContextMenuTest, OpeningTellsTheTutorialAndChoosingWaitsUntilOpen)
{
    auto menu = Menu(500.0f, 400.0f);
    // The tutorial hears of the menu as soon as it is constructed, before any items exist.
    EXPECT_EQ(mTutorial.mCalls, (std::vector<std::wstring>{L"tower_select"}));
    menu->setupBuildMenu(&Spot(500.0f, 400.0f));
    menu->update(0.1f);
    EXPECT_EQ(menu->itemAt(420.0f, 400.0f), -1); // still opening
    // The two steps add up to 0.21, just past the opening time. The timer then goes back to 0,
    // ready for the closing.
    menu->update(0.11f);
    EXPECT_EQ(menu->mState, TowerContextMenu::kOpen);
    EXPECT_EQ(menu->mTimer, 0.0f);
    EXPECT_EQ(menu->itemAt(420.0f, 400.0f), 10000);

    menu->close();
    // Closing blocks the choice at once, although the menu is still fading.
    EXPECT_EQ(menu->itemAt(420.0f, 400.0f), -1);
    menu->update(0.15f);
    menu->close(); // already closing: the timer runs on
    // 0.15 + 0.06 = 0.21 ends the fade. If the second close had restarted the timer, only 0.06
    // would have passed and the menu would still be active.
    menu->update(0.06f);
    EXPECT_FALSE(menu->mActive);
}

TEST_F(TowerContextMenuTest, TheBuildMenuPutsTheFourLinesAroundTheSpot)
{
    // The lock is read while the menu is set up: a locked line gets no item at all.
    mLocked = {30000};
    auto locked = Menu(500.0f, 400.0f);
    locked->setupBuildMenu(&Spot(500.0f, 400.0f));
    EXPECT_EQ(locked->mItems.size(), 3u);

    mLocked.clear();
    auto menu = Menu(500.0f, 400.0f);
    menu->setupBuildMenu(&Spot(500.0f, 400.0f));
    EXPECT_EQ(menu->mKind, TowerContextMenu::kBuildMenu);
    ASSERT_EQ(menu->mItems.size(), 4u);
    // The price keeps its fraction here; only the tag shows whole gold. An id that is not in the
    // menu costs 0.
    EXPECT_FLOAT_EQ(menu->getItemPrice(20000), 120.7f);
    EXPECT_EQ(menu->getItemPrice(55), 0.0f);
    Open(*menu);
    // Left, above, below and right, 80 away; a press 31 units off an item's
    // point selects it, 32 does not.
    struct Case
    {
        float mX, mY;
        int mId;
    };
    const Case cases[] = {{420, 400, 10000}, {500, 320, 20000}, {500, 480, 30000},
                          {580, 400, 40000}, {389, 400, 10000}, {388, 400, -1},
                          {500, 400, -1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(menu->itemAt(c.mX, c.mY), c.mId) << c.mX << "," << c.mY;
    }
    // The last query hit nothing, so it has also cleared the item hovered by the earlier ones.
    EXPECT_EQ(menu->mHoveredItem, nullptr);
}

TEST_F(TowerContextMenuTest, NearAnEdgeTheItemsGatherOnAHalfCircle)
{
    struct Case
    {
        float mX, mY;
        float mArcStart;
        std::vector<int> mOrder; // the item ids by angle
    };
    // Each corner of the screen area pulls the arc away from its edge, and the start angle is
    // where the first item of the order lies. In the last case both bottom and left apply, and 0
    // degrees shows that left decides.
    const Case cases[] = {
        {500, 100, 270.0f, {10000, 20000, 30000, 40000}}, // near the top: no reversal
        {500, 700, 90.0f, {40000, 30000, 20000, 10000}},
        {100, 400, 0.0f, {10000, 20000, 30000, 40000}}, // near the left: no reversal
        {900, 400, 180.0f, {40000, 30000, 20000, 10000}},
        {100, 700, 0.0f, {10000, 20000, 30000, 40000}}, // bottom, then left wins
    };
    for (const Case& c : cases)
    {
        auto menu = Menu(c.mX, c.mY);
        menu->setupBuildMenu(&Spot(c.mX, c.mY));
        Open(*menu);
        // The layout runs again with each update. If the order were reversed each time, this
        // second run would turn it back and the cases at 90 and 180 degrees would fail.
        menu->update(0.1f); // laid out again: reversed only once
        for (size_t i = 0; i < 4; ++i)
        {
            // Four items with 60 degrees between them span 180. From 270 they lie at 270, 330, 390
            // and 450, so angles beyond 360 have to wrap round. The radius is 104 here, not 80.
            const float angle = c.mArcStart + 60.0f * float(i);
            const math::Point3 at = pointAtAngle(c.mX, c.mY, angle, 104.0f);
            EXPECT_EQ(menu->itemAt(at.x, at.y), c.mOrder[i]) << c.mX << "," << c.mY << " " << angle;
        }
    }
}

TEST_F(TowerContextMenuTest, TheTowerMenuOffersSellAndTheReachableTiersAtChainPrices)
{
    SpotEntry& entry = Spot(500.0f, 400.0f);
    auto menu = Menu(500.0f, 400.0f);
    menu->setupTowerMenu(&Dart(entry));
    EXPECT_EQ(menu->mKind, TowerContextMenu::kTowerMenu);
    EXPECT_EQ(menu->mSpotEntry, &entry);
    ASSERT_EQ(menu->mItems.size(), 4u);
    // The sell item comes first, has id 0 and carries no prototype, so code that walks the items
    // must expect null there.
    EXPECT_EQ(menu->mItems[0]->mProto, nullptr);
    // A tier costs the sum of the steps that lead to it: 80, then 80 + 110 = 190, then 190 + 160 =
    // 350.
    EXPECT_EQ(menu->getItemPrice(1), 80.0f);
    EXPECT_EQ(menu->getItemPrice(2), 190.0f);
    EXPECT_EQ(menu->getItemPrice(3), 350.0f);
    Open(*menu);
    // Sell below, the tiers at 90, 180 and 270 degrees.
    EXPECT_EQ(menu->itemAt(500.0f, 480.0f), 0);
    for (int id = 1; id <= 3; ++id)
    {
        const math::Point3 at = pointAtAngle(500.0f, 400.0f, 90.0f * float(id), 80.0f);
        EXPECT_EQ(menu->itemAt(at.x, at.y), id);
    }

    // From the first tier on only the tiers requiring it or later remain.
    mTower.mLevelId = 1;
    auto later = Menu(500.0f, 400.0f);
    later->setupTowerMenu(&mTower);
    // Sell and two tiers are left. The step already taken is no longer charged, so the last tier
    // costs 110 + 160 = 270.
    ASSERT_EQ(later->mItems.size(), 3u);
    EXPECT_EQ(later->getItemPrice(2), 110.0f);
    EXPECT_EQ(later->getItemPrice(3), 270.0f);
}

TEST_F(TowerContextMenuTest, AnInTierImprovementOrAMissingLineLeavesOneChoiceOrNone)
{
    SpotEntry& entry = Spot(500.0f, 400.0f);
    test::FakeTower& totem = Dart(entry);
    // Only the line id changes, as the menu looks up the improvements and tiers by it.
    totem.mBaseId = 40000;
    auto menu = Menu(500.0f, 400.0f);
    menu->setupTowerMenu(&totem);
    EXPECT_EQ(menu->mKind, TowerContextMenu::kTierMenu);
    ASSERT_EQ(menu->mItems.size(), 2u);
    EXPECT_EQ(menu->mItems[1]->mId, 1);
    // An improvement within the tier keeps the prototype of the line, so its item carries 40000
    // under the id 1.
    EXPECT_EQ(menu->mItems[1]->mProto->mId, 40000);

    // The sheet allows two improvements, so at level 2 nothing but selling remains, and the kind
    // is the ordinary tower menu again.
    totem.mTierLevel = 2; // every improvement taken, and no tiers
    auto done = Menu(500.0f, 400.0f);
    done->setupTowerMenu(&totem);
    EXPECT_EQ(done->mKind, TowerContextMenu::kTowerMenu);
    EXPECT_EQ(done->mItems.size(), 1u);

    totem.mBaseId = 77777; // gone with a reload of the sheets
    auto orphan = Menu(500.0f, 400.0f);
    orphan->setupTowerMenu(&totem);
    ASSERT_EQ(orphan->mItems.size(), 1u);
    // A line unknown to the tables must still leave the tower sellable, and the id is logged.
    EXPECT_EQ(orphan->mItems[0]->mId, 0);
    EXPECT_NE(mLog.find(L"77777"), std::wstring::npos);
}

TEST_F(TowerContextMenuTest, ABrokenOrLoopingUpgradeChainEnds)
{
    ObjectProto a, b, c;
    a.mLevelId = 1, a.mRequire = 0, a.mCost = 10;
    b.mLevelId = 2, b.mRequire = 1, b.mCost = 20;
    c.mLevelId = 3, c.mRequire = 9, c.mCost = 40; // requires a tier that is not there
    // b requires a, so both are paid: 10 + 20 = 30. c requires tier 9, which is not in the list,
    // so the chain stops with its own 40.
    EXPECT_EQ(upgradeChainCost(0, {&a, &b, &c}, b), 30.0f);
    EXPECT_EQ(upgradeChainCost(0, {&a, &b, &c}, c), 40.0f);
    a.mRequire = 2; // a and b require each other
    // What counts is that the walk ends and is logged; the amount for a loop is left open apart
    // from being positive.
    EXPECT_GT(upgradeChainCost(0, {&a, &b}, b), 0.0f);
    EXPECT_NE(mLog.find(L"does not reach"), std::wstring::npos);
}

TEST_F(TowerContextMenuTest, ThePurchaseTextTurnsRedOnlyOnceOpenAndShort)
{
    struct Case
    {
        const char* mSpot;
        const char* mText;
    };
    // "$" marks gold and "#" gems, with "; " between them when a spot asks for both. A currency
    // the spot does not name is left out of the text.
    const Case cases[] = {
        {R"(<p name="cost_gold" value="150"/><p name="cost_real" value="2"/>)", "$150; #2"},
        {R"(<p name="cost_real" value="3"/>)", "#3"},
        {R"(<p name="cost_gold" value="40"/>)", "$40"},
    };
    for (const Case& c : cases)
    {
        auto menu = Menu(500.0f, 400.0f);
        menu->setupPurchaseMenu(&Spot(500.0f, 400.0f, c.mSpot));
        ASSERT_EQ(menu->mItems.size(), 1u);
        EXPECT_EQ(menu->mItems[0]->mPurchaseText, c.mText);
        EXPECT_EQ(menu->mItems[0]->mId, 1);
    }

    // 100 is short of the 150 gold, while the 10 gems cover the 2, so the red comes from the gold
    // alone.
    mMoney = 100;
    auto menu = Menu(500.0f, 400.0f);
    menu->setupPurchaseMenu(&Spot(500.0f, 400.0f, cases[0].mSpot));
    const uint32_t white = render::Color(1.0f, 1.0f, 1.0f, 1.0f).ToARGB();
    const uint32_t red = render::Color(1.0f, 0.0f, 0.0f, 1.0f).ToARGB();
    // At 0.1 the menu is still opening, and the text stays white although the money is short.
    menu->update(0.1f);
    Frame([&](render::Graphics& graphics) { menu->draw(&graphics); });
    EXPECT_EQ(Vertices2D(1)[0].diffuse, white); // the gold icon of the text
    menu->update(0.11f);
    Frame([&](render::Graphics& graphics) { menu->draw(&graphics); });
    EXPECT_EQ(Vertices2D(1)[0].diffuse, red);
    // Exactly the price is enough, and the colour follows the money from frame to frame without a
    // new setup.
    mMoney = 150;
    Frame([&](render::Graphics& graphics) { menu->draw(&graphics); });
    EXPECT_EQ(Vertices2D(1)[0].diffuse, white);
}

TEST_F(TowerContextMenuTest, APriceTagShowsTheWholeGoldAndTurnsLightRedWhenShort)
{
    // Leaves the cannon at 120.7 as the only item, so item 0 and the first icon are certain to be
    // its own.
    mLocked = {10000, 30000, 40000};
    auto menu = Menu(500.0f, 400.0f);
    menu->setupBuildMenu(&Spot(500.0f, 400.0f));
    Open(*menu);
    const uint32_t lightRed = render::Color(0.94f, 0.44f, 0.44f, 1.0f).ToARGB();
    const uint32_t white = render::Color(1.0f, 1.0f, 1.0f, 1.0f).ToARGB();
    // The fraction is dropped for the tag and for the comparison: 119 is short, but 120 already
    // pays for a price of 120.7.
    for (int money : {119, 120, 121})
    {
        mMoney = money;
        Frame([&](render::Graphics& graphics) { menu->draw(&graphics); });
        EXPECT_EQ(menu->mItems[0]->mRichText->mText, L"$120");
        // Only the gold icon reaches the device: the test has no tower icons
        // and no font.
        EXPECT_EQ(Vertices2D(1)[0].diffuse, money < 120 ? lightRed : white) << money;
    }
}

TEST_F(TowerContextMenuTest, TheRangeShowsTheHoveredTypeAndTheTowersOwnReach)
{
    // Draws only the range and adds up the lines over all line-list calls, so it does not matter
    // how the circles are split into calls.
    auto drawnLines = [&](TowerContextMenu& menu)
    {
        Frame([&](render::Graphics& graphics) { menu.drawRange(&graphics); });
        int lines = 0;
        for (const std::string& call : DrawCalls())
        {
            if (call.rfind("DrawPrimitive(LineList", 0) == 0)
            {
                // The primitive count is the last number of the call text; the conversion stops at
                // the closing bracket.
                lines += std::stoi(call.substr(call.rfind(' ') + 1));
            }
        }
        return lines;
    };
    auto build = Menu(500.0f, 400.0f);
    build->setupBuildMenu(&Spot(500.0f, 400.0f));
    Open(*build);
    EXPECT_EQ(drawnLines(*build), 0); // nothing hovered
    // Set directly, which shows the range without a press on the item.
    build->mHoveredId = 10000;
    EXPECT_EQ(drawnLines(*build), 72); // the range and its pulse
    build->close();
    // A closing menu drops its range at once instead of fading it.
    EXPECT_EQ(drawnLines(*build), 0);

    auto towerMenu = Menu(500.0f, 400.0f);
    towerMenu->setupTowerMenu(&Dart(Spot(500.0f, 400.0f)));
    Open(*towerMenu);
    // A tower's menu shows the tower's own reach even with nothing hovered.
    EXPECT_EQ(drawnLines(*towerMenu), 72);
    // Called for its side effect: it makes the sell item the hovered one, and selling has no range
    // to show.
    towerMenu->itemAt(500.0f, 480.0f); // the sell item: the picture only
    EXPECT_EQ(drawnLines(*towerMenu), 0);

    auto purchase = Menu(500.0f, 400.0f);
    purchase->setupPurchaseMenu(&Spot(500.0f, 400.0f));
    // A purchase has no tower behind it, so hovering its item draws no lines.
    purchase->mHoveredId = 1;
    EXPECT_EQ(drawnLines(*purchase), 0);
}

TEST_F(TowerContextMenuTest, AbilityWordsNameTheirIcons)
{
    // Words are matched whole: "fsplash" has an icon of its own, while "fire" is unknown and gives
    // an empty name.
    const std::pair<const char*, const wchar_t*> words[] = {
        {"dot", L"dot"},           {"aim", L"aimed"},           {"splash", L"splash"},
        {"fsplash", L"firesplash"}, {"stun", L"stun"},          {"boost", L"towerBoost"},
        {"gold", L"goldIncome"},   {"tele", L"teleportEnemy"}, {"air", L"air"},
        {"star1", L"stars1"},      {"star2", L"stars2"},       {"fire", L""}};
    for (const auto& [word, name] : words)
    {
        EXPECT_EQ(abilityIconName(word), name) << word;
    }
}

} // namespace
