/*
 * Exercises a single spell button without a HUD around it: where it is hit, how its cooldown runs,
 * and what it draws. SetUp fills a small sheet and three catalog spells and hangs them on the
 * shared context. Each test makes a button with Button(), drives it with startCooldown, update and
 * pointer moves, then reads its fields or the quads and font draws recorded by Frame. Game speed,
 * tower count and upgrades come from the fake controller, so a test changes them there and not on
 * the button.
 */
#include "Src/ostrel/Hud/HUDSpellButton.h"

#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/DataSheets.h"
#include "Tests/Src/ostrel/Fakes/RecordingHudController.h"
#include "Tests/Src/ostrel/Fakes/RecordingSpellCatalog.h"
#include "Tests/Src/ostrel/Hud/HudFixture.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace
{

// Upgrade 5 changes the cooldown of prototype 3000 by the percentage.
std::string cooldownUpgrade(int percent)
{
    // A positive value shortens the cooldown: 50 turns the 10 seconds of the sheet into 5, and -50
    // lengthens them to 15.
    return "<upgrades><upgrade id=\"5\" section=\"1\"><targets><target id=\"3000\"/></targets>"
           "<steps><step cost_r=\"1\"><attributes><p name=\"cooldown\" value=\"" +
           std::to_string(percent) + "\"/></attributes></step></steps></upgrade></upgrades>";
}

class HUDSpellButtonTest : public test::HudTest
{
protected:
    void SetUp() override
    {
        test::HudTest::SetUp();
        // Row 3002 has no cooldown attribute on purpose, for the test of a spell without one. A
        // failed parse ends SetUp here, before the root element is used.
        ASSERT_EQ(mSheetXml.Parse("<data><ammo><row id=\"3000\" cooldown=\"10\"/>"
                                  "<row id=\"3004\" cooldown=\"4\"/><row id=\"3002\"/></ammo></data>"),
                  tinyxml2::XML_SUCCESS);
        mSheets = std::make_unique<DataSheets>(mSheetXml.RootElement());
        mController.mSheets = mSheets.get();
        // Icons 35 units wide are drawn twice their size.
        mIcon = MakeImage(35, 20);
        // At the scale of 2 the cover becomes 70 x 60 and the icon 70 x 40, so a quad's height
        // alone tells which of the two was drawn.
        mCover = MakeImage(35, 30);
        // Catalog spells 0, 2 and 4 stand for the sheet rows 3000, 3002 and 3004.
        mSpells.mSpells[0] = {3000, mIcon, mCover};
        mSpells.mSpells[2] = {3002, mIcon, mCover};
        mSpells.mSpells[4] = {3004, mIcon, mCover};
        mContext.mController = &mController;
        mContext.mSpells = &mSpells;
    }

    // Gives a fresh button, not cooling, with its centre at (100, 200). The coordinates expected
    // in the tests are worked out from that point.
    std::unique_ptr<HUDSpellButton> Button(int spell)
    {
        auto button = std::make_unique<HUDSpellButton>(&mContext, spell);
        button->mX = 100;
        button->mY = 200;
        return button;
    }
    // Quads drawn in the last frame: left, top, width, height of each.
    std::vector<math::Rect<float>> Quads(size_t count)
    {
        // Four vertices make one quad, and vertices 0 and 2 are its opposite corners.
        const auto vertices = Vertices2D(count * 4);
        std::vector<math::Rect<float>> quads;
        for (size_t i = 0; i < count; ++i)
        {
            const auto& a = vertices[i * 4];
            const auto& c = vertices[i * 4 + 2];
            // Drawn vertices lie half a pixel up and left of the picture, so 0.5 is added back:
            // 64.5 reads as 65. The sizes are differences, in which that shift cancels out.
            quads.push_back({a.x + 0.5f, a.y + 0.5f, c.x - a.x, c.y - a.y});
        }
        return quads;
    }

    // Declared before mSheets, which is built from its root element, so that it is destroyed after
    // it.
    tinyxml2::XMLDocument mSheetXml;
    std::unique_ptr<DataSheets> mSheets;
    test::RecordingHudController mController;
    test::RecordingSpellCatalog mSpells;
    render::Image* mIcon = nullptr;
    render::Image* mCover = nullptr;
};

TEST_F(HUDSpellButtonTest, TheHitBoxIsTheIconScaledToSeventyAroundTheCentre)
{
    auto button = Button(0);
    EXPECT_FLOAT_EQ(button->getIconScale(), 2.0f);
    // 70 x 40 around (100, 200), edges included.
    const struct
    {
        int mX;
        int mY;
        bool mHit;
    } points[] = {{65, 180, true}, {135, 220, true}, {100, 200, true},
                  {64, 200, false}, {136, 200, false}, {100, 179, false}, {100, 221, false}};
    for (const auto& point : points)
    {
        EXPECT_EQ(button->hitTest(point.mX, point.mY), point.mHit) << point.mX << ", " << point.mY;
        EXPECT_EQ(button->canActivateAt(point.mX, point.mY), point.mHit);
    }
    // Cooling changes only the second answer: the pointer is still over the button, but the spell
    // cannot be cast.
    button->startCooldown();
    EXPECT_TRUE(button->hitTest(100, 200));
    EXPECT_FALSE(button->canActivateAt(100, 200));
}

TEST_F(HUDSpellButtonTest, TheCooldownRunsAtTheGameSpeed)
{
    const struct
    {
        float mSpeed;
        float mRemaining; // after one second
    } speeds[] = {{0.0f, 10.0f}, {1.0f, 9.0f}, {2.0f, 8.0f}};
    for (const auto& speed : speeds)
    {
        auto button = Button(0);
        button->startCooldown();
        EXPECT_TRUE(button->isCooling());
        EXPECT_FLOAT_EQ(button->getRemaining(), 10.0f);
        // The time passed is multiplied by the speed: one second at speed 2 takes 10 down to 8,
        // and speed 0 freezes the cooldown.
        mController.mSpeed = speed.mSpeed;
        button->update(1.0f);
        EXPECT_FLOAT_EQ(button->getRemaining(), speed.mRemaining) << speed.mSpeed;
    }
}

TEST_F(HUDSpellButtonTest, TheWholeSecondsLeftRoundUp)
{
    const struct
    {
        float mRemaining;
        const wchar_t* mShown;
    } cases[] = {{3.2f, L"4"}, {0.5f, L"1"}, {9.99f, L"10"}};
    auto button = Button(0);
    button->startCooldown();
    for (const auto& left : cases)
    {
        // Despite its name, mElapsed holds the seconds left, so writing it puts the button at any
        // point of its cooldown.
        button->mElapsed = left.mRemaining;
        // Earlier cases draw with the same font, so their records are dropped to make entry 0 the
        // label of this case.
        Font(kFontMain32Bold).mDraws.clear();
        Frame([&](render::Graphics& graphics) { button->draw(&graphics); });
        ASSERT_EQ(Font(kFontMain32Bold).mDraws.size(), 1u);
        const auto& drawn = Font(kFontMain32Bold).mDraws[0];
        EXPECT_EQ(drawn.mText, left.mShown);
        // The cover's centre: its top left is the icon's, 70 x 60.
        EXPECT_FLOAT_EQ(drawn.mX, 100 - 35 + 35);
        // This is 210, below the button's own centre, because the cover hangs from the icon's top
        // edge and is 20 units taller.
        EXPECT_FLOAT_EQ(drawn.mY, 200 - 20 + 30);
    }
}

TEST_F(HUDSpellButtonTest, AReadySpellFlashesWhenTheEffectExistsAndIsReadyAgain)
{
    auto button = Button(0);
    button->startCooldown();
    // Half a second is left after this step. Both steps are exact in binary, so the remainder ends
    // at exactly 0 and can be compared without a tolerance.
    button->update(9.5f);
    EXPECT_TRUE(button->isCooling());
    button->update(0.5f);
    EXPECT_FALSE(button->isCooling());
    EXPECT_EQ(button->getRemaining(), 0.0f);
    // No effect library is loaded: no flash, and nothing breaks.
    EXPECT_EQ(button->mFlash, nullptr);
    Frame([&](render::Graphics& graphics) { button->draw(&graphics); });
    EXPECT_TRUE(Font(kFontMain32Bold).mDraws.empty());
}

// The cover's height is the time left divided by the sheet's cooldown, held at 1. With 50 it is 5
// / 10 of 60, which is 30; with -50 it is 15 / 10, held at the full 60.
TEST_F(HUDSpellButtonTest, TheCoverShrinksFromTheUpgradedCooldownOverTheSheetsOne)
{
    struct Case
    {
        int mPercent;       // the upgrade's cooldown change
        float mCoverHeight; // of the first frame, 60 for the whole cover
    };
    // 50 % shorter starts at half the cover; 50 % longer is held at the
    // whole cover.
    const Case cases[] = {{0, 60.0f}, {50, 30.0f}, {-50, 60.0f}};
    for (const Case& upgrade : cases)
    {
        mData.Write("ostrel/upgrades.xml", cooldownUpgrade(upgrade.mPercent));
        UpgradeList upgrades(L"ostrel/upgrades.xml");
        // The controller gets a pointer to a local of this round. The next round replaces it and
        // the line after the loop clears it, so it must not be used in between.
        mController.mUpgrades = &upgrades;
        mController.mBought = {5};
        auto button = Button(0);
        button->startCooldown();
        Frame([&](render::Graphics& graphics) { button->draw(&graphics); });
        // The icon is drawn first and the cover over it, which fixes the order of the two quads.
        const auto quads = Quads(2);
        EXPECT_FLOAT_EQ(quads[0].width, 70.0f);
        EXPECT_FLOAT_EQ(quads[0].height, 40.0f);
        EXPECT_FLOAT_EQ(quads[1].x, 65.0f) << upgrade.mPercent;
        // The top edge stays at 200 - 20 whatever the height, so a shorter cover loses its lower
        // part.
        EXPECT_FLOAT_EQ(quads[1].y, 180.0f);
        EXPECT_FLOAT_EQ(quads[1].height, upgrade.mCoverHeight) << upgrade.mPercent;
    }
    mController.mUpgrades = nullptr;
}

TEST_F(HUDSpellButtonTest, ASpellWithoutCooldownDrawsNoCover)
{
    auto button = Button(2);
    // The state is written directly, since row 3002 gives no length to count down from. Without a
    // sheet cooldown there is also nothing to divide by for a cover height, yet the seconds are
    // still drawn.
    button->mPressed = 1;
    button->mElapsed = 2.0f;
    Frame([&](render::Graphics& graphics) { button->draw(&graphics); });
    EXPECT_EQ(DrawCalls().size(), 1u);
    EXPECT_EQ(Font(kFontMain32Bold).mDraws.size(), 1u);
}

TEST_F(HUDSpellButtonTest, ASpellWithoutCoverDrawsItsIconAndSeconds)
{
    // Taken out before the button is made, so the button finds no cover from its first moment.
    mSpells.mSpells[0].mCover = nullptr;
    auto button = Button(0);
    button->startCooldown();
    Frame([&](render::Graphics& graphics) { button->draw(&graphics); });
    EXPECT_EQ(DrawCalls().size(), 1u);
    ASSERT_EQ(Font(kFontMain32Bold).mDraws.size(), 1u);
    // The label is the whole part plus one, so a full 10.0 shows 11, just as 3.2 shows 4.
    EXPECT_EQ(Font(kFontMain32Bold).mDraws[0].mText, L"11");
    // The icon's centre.
    EXPECT_FLOAT_EQ(Font(kFontMain32Bold).mDraws[0].mX, 100.0f);
    // With no cover to centre on, the label falls back to the icon, at 200 instead of 210.
    EXPECT_FLOAT_EQ(Font(kFontMain32Bold).mDraws[0].mY, 200.0f);
}

TEST_F(HUDSpellButtonTest, TheTowerSpellShowsItsSecondPictureWithoutTowers)
{
    const struct
    {
        int mTowers;
        float mHeight; // icon 40, second picture 60
    } cases[] = {{0, 60.0f}, {1, 40.0f}, {3, 40.0f}};
    for (const auto& map : cases)
    {
        mController.mTowers = map.mTowers;
        Frame([&](render::Graphics& graphics) { Button(4)->draw(&graphics); });
        EXPECT_FLOAT_EQ(Quads(1)[0].height, map.mHeight) << map.mTowers;
        // Spell 0 has the same two pictures but keeps its icon for every tower count, so the swap
        // belongs to spell 4.
        Frame([&](render::Graphics& graphics) { Button(0)->draw(&graphics); });
        EXPECT_FLOAT_EQ(Quads(1)[0].height, 40.0f);
    }
}

TEST_F(HUDSpellButtonTest, HoveringShrinksTheIcon)
{
    auto button = Button(0);
    button->onMouseMove(100, 200);
    // The shrinking stops at 0.9 however long the step is; the icon is then 70 * 0.9 = 63 wide.
    button->update(0.2f);
    EXPECT_FLOAT_EQ(button->mHoverScale, 0.9f);
    Frame([&](render::Graphics& graphics) { button->draw(&graphics); });
    EXPECT_FLOAT_EQ(Quads(1)[0].width, 63.0f);
    button->onMouseMove(0, 0);
    button->update(0.1f);
    EXPECT_FLOAT_EQ(button->mHoverScale, 1.0f);
}

} // namespace
