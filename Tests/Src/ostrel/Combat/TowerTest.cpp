/*
 * Drives a tower through a fake fight world and reads back what it did. SetUp registers a ground
 * tower, its ammo and two kinds of unit; a test then places units and towers, lets time pass with
 * single updates or steps(), and looks at the tower's fields and at the bullets, sprites, sounds
 * and popups the world recorded. Prototypes have to be registered or changed before a tower is
 * placed from them. Tables that run several cases either build a new world or clear the towers, so
 * that one case does not colour the next. The upgrade tests share a fixture that adds a second
 * tier to the tower.
 */
#include "Src/ostrel/Combat/OstrelTower.h"

#include "Src/ostrel/Combat/BulletManager.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Tests/Src/ostrel/Combat/TowerFixture.h"

#include <cmath>

namespace
{

// The tower's id is also part of the sound name checked below, so the two have to change together.
constexpr int kDart = 10000;
constexpr int kDartAmmo = 2101;
constexpr int kGrunt = 1;
constexpr int kFlyer = 3;

class TowerTest : public test::TowerFixture
{
protected:
    void SetUp() override
    {
        TowerFixture::SetUp();
        SetUpWorld(10.0f, false);
    }
    // Fills whatever world mWorld holds at the moment. A test that replaces the world must call
    // this again, both for the prototypes and because mSpot would still point into the destroyed
    // world.
    void SetUpWorld(float strength, bool air)
    {
        addTower(kDart, 200.0f, strength, kDartAmmo).mAir = air; // range 100
        addAmmo(kDartAmmo, 20.0f);
        addUnitProto(kGrunt, 50.0f);
        addUnitProto(kFlyer, 50.0f).mAir = true;
        // The spot is at the origin, so the coordinates of a unit on an axis are its distance from
        // the tower.
        mSpot = &mWorld->addSpot(0.0f, 0.0f);
    }
    // The reference lives as long as the entry in mTowers; after mTowers.clear() a new tower has
    // to be placed.
    OstrelTower& dart() { return mWorld->placeTower(kDart, *mSpot); }

    SpotEntry* mSpot = nullptr;
};

TEST_F(TowerTest, ChoosesItsTargetAmongTheUnitsItMayShoot)
{
    struct Case
    {
        const char* name;
        float strength; // the tower's
        bool air;       // the tower's
        int expected;   // index of the unit chosen; -1 none
        bool select;    // the player selected unit 2
    };
    // Unit 0: invisible, 20 away; 1: flying, 30 away; 2: ground, 60 away,
    // health 50; 3: ground, 40 away, health 50; 4: ground, 80 away, health 30.
    const Case cases[] = {
        {"lowest health first", 10.0f, false, 4, false},
        {"flyers first for an air tower", 10.0f, true, 1, false},
        {"the selected unit beats all", 10.0f, false, 2, true},
        {"a tower of strength -1 never targets", -1.0f, false, -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new world for each case drops the units, the selection and the target of the case
        // before.
        mWorld = std::make_unique<test::TowerFightWorld>();
        SetUpWorld(c.strength, c.air);
        // The order fixes the indices that the expected column refers to.
        std::vector<OstrelUnit*> units = {
            &mWorld->makeUnit(kGrunt, 20.0f, 0.0f), &mWorld->makeUnit(kFlyer, 0.0f, 30.0f),
            &mWorld->makeUnit(kGrunt, 60.0f, 0.0f), &mWorld->makeUnit(kGrunt, 0.0f, -40.0f),
            &mWorld->makeUnit(kGrunt, -80.0f, 0.0f)};
        units[0]->mInvisibilityTimer = 1.0f;
        // The weakest unit is also the farthest, so picking it shows that low health outranks a
        // short distance.
        units[4]->mHealth = 30.0f;
        // Unit 2 is neither the nearest nor the weakest, so nothing but the selection can bring it
        // to the front.
        if (c.select)
            mWorld->mSelected = units[2];
        OstrelTower& tower = dart();
        tower.update(test::kTowerDt);
        EXPECT_EQ(tower.mTarget, c.expected < 0 ? nullptr : units[size_t(c.expected)]);
    }
}

TEST_F(TowerTest, OfEqualLowestHealthTheNearerUnitIsChosenAndKept)
{
    OstrelUnit& far = mWorld->makeUnit(kGrunt, 70.0f, 0.0f);
    // Made second on purpose: a search that kept the first of equals would return the other unit.
    OstrelUnit& near = mWorld->makeUnit(kGrunt, 0.0f, 50.0f);
    OstrelTower& tower = dart();
    tower.update(test::kTowerDt);
    EXPECT_EQ(tower.mTarget, &near);
    // A kept target stays chosen while it is in range, even when hurt less.
    far.mHealth = 10.0f;
    // A fresh search would now prefer the far unit, 10 health against 50, so the unchanged target
    // proves that no new search took place.
    tower.update(test::kTowerDt);
    EXPECT_EQ(tower.mTarget, &near);
    (void)far;
}

TEST_F(TowerTest, AUnitJustOutOfRangeTurnsTheTowerWithoutAShot)
{
    // 130 away: outside the range of 100, inside the slack of 100 more.
    OstrelUnit& unit = mWorld->makeUnit(kGrunt, 130.0f, 0.0f);
    OstrelTower& tower = dart();
    // 120 updates are two seconds, time enough for the turn to end and for a shot to fall if one
    // were allowed.
    steps(120);
    EXPECT_EQ(tower.mTarget, &unit);
    EXPECT_EQ(tower.mState, OstrelTower::kAiming);
    // A turn goes in fixed steps and ends in the sector of the wanted heading, not exactly on it,
    // hence the wide tolerance.
    EXPECT_NEAR(tower.mHeading, 90.0f, 11.25f); // towards +x
    EXPECT_TRUE(mWorld->mBullets.getBullets().empty());
    EXPECT_EQ(mWorld->countSounds(L"tower10000shot"), 0);
}

TEST_F(TowerTest, ABlockedTowerShowsOneSpriteAndRestsUntilFreed)
{
    mWorld->makeUnit(kGrunt, 0.0f, 50.0f);
    OstrelTower& tower = dart();
    mWorld->mBlocked = &tower;
    // Sixty updates with one sprite at the end show that the sprite is made when the block begins
    // and not again in later updates.
    steps(60);
    EXPECT_EQ(mWorld->mSprites.getSprites().size(), 1u);
    EXPECT_EQ(tower.mTarget, nullptr);
    EXPECT_TRUE(mWorld->mBullets.getBullets().empty());
    mWorld->mBlocked = nullptr;
    steps(10);
    EXPECT_TRUE(mWorld->mSprites.getSprites().empty());
    EXPECT_NE(tower.mTarget, nullptr);
    // Sold while blocked: its sprite goes with it.
    mWorld->mBlocked = &tower;
    steps(1);
    // No update follows, so releaseEffects itself has to take the sprite out of the world's list.
    tower.releaseEffects();
    EXPECT_TRUE(mWorld->mSprites.getSprites().empty());
}

TEST_F(TowerTest, TurnsTheShortWayUpThroughThreeSixty)
{
    OstrelTower& tower = dart();
    // Setting the state and both headings by hand skips the tower's own choice of where to turn,
    // which makes the path predictable.
    tower.mState = OstrelTower::kIdleTurn;
    tower.mHeading = 350.0f;
    // Upwards the way is 20 degrees, downwards it would be 340.
    tower.mWantedHeading = 10.0f;
    std::vector<float> headings;
    for (int i = 0; i < 3; ++i)
    {
        tower.update(test::kTowerDt);
        headings.push_back(tower.mHeading);
    }
    // 6 degrees an update; past 360 it wraps, and it stops in the sector of
    // the wanted heading.
    ASSERT_EQ(headings.size(), 3u);
    // 350 + 6 = 356, then 362 wraps to 2, then 8, which is close enough to 10 to end the turn.
    EXPECT_NEAR(headings[0], 356.0f, 1e-3f);
    EXPECT_NEAR(headings[1], 2.0f, 1e-3f);
    EXPECT_NEAR(headings[2], 8.0f, 1e-3f);
    EXPECT_EQ(tower.mState, OstrelTower::kPause);
}

TEST_F(TowerTest, ADebuffedTowerReloadsHalfAsLongAgain)
{
    for (bool debuffed : {false, true})
    {
        SCOPED_TRACE(debuffed);
        mWorld = std::make_unique<test::TowerFightWorld>();
        SetUpWorld(10.0f, false);
        OstrelUnit& unit = mWorld->makeUnit(kGrunt, 0.0f, 50.0f);
        OstrelTower& tower = dart();
        if (debuffed)
            mWorld->mDebuffed = &tower;
        // Stops at the update that fires, because mReload is compared with its full value right
        // after the shot. The limit of 600 updates, ten seconds, keeps a tower that does not fire
        // from hanging the test.
        for (int i = 0; i < 600 && mWorld->mBullets.getBullets().empty(); ++i)
            tower.update(test::kTowerDt);
        ASSERT_EQ(mWorld->mBullets.getBullets().size(), 1u);
        (void)unit;
        // The plain reload is 1 second; the debuff makes it 1 x 1.5.
        EXPECT_FLOAT_EQ(tower.mReload, debuffed ? 1.5f : 1.0f);
        EXPECT_EQ(tower.mDebuffed, debuffed);
        EXPECT_EQ(mWorld->mSprites.getSprites().size(), debuffed ? 1u : 0u);
    }
}

TEST_F(TowerTest, AnIdleTowerTurnsThenPausesThreeSeconds)
{
    OstrelTower& tower = dart();
    int pauseStart = -1;
    int pauseEnd = -1;
    for (int frame = 0; frame < 600 && pauseEnd < 0; ++frame)
    {
        // Comparing the state before and after an update finds the exact frame of each change.
        const int before = tower.mState;
        tower.update(test::kTowerDt);
        // A pause entered in the very first update is not counted, so the one measured follows a
        // turn.
        if (frame > 0 && before != OstrelTower::kPause && tower.mState == OstrelTower::kPause)
            pauseStart = frame;
        if (pauseStart >= 0 && before == OstrelTower::kPause && tower.mState != OstrelTower::kPause)
            pauseEnd = frame;
    }
    ASSERT_GE(pauseStart, 0);
    ASSERT_GT(pauseEnd, 0);
    // Three seconds are 180 updates; the tolerance of one and a half lets 179 to 181 pass.
    EXPECT_NEAR(float(pauseEnd - pauseStart) * test::kTowerDt, 3.0f, 1.5f * test::kTowerDt);
    EXPECT_GT(tower.mHeading, 0.0f); // it did turn
}

// Adds a level 1 row to the tower: diameter 200 to 300, strength 10 to 20 and half the cooldown.
// The base SetUp has to run first, since it creates the prototype that takes the row over.
class TowerUpgradeTest : public TowerTest
{
protected:
    void SetUp() override
    {
        TowerTest::SetUp();
        auto tier = std::make_unique<ObjectProto>();
        tier->mId = kDart + 1;
        tier->mLevelId = 1;
        tier->mR = 300.0f;
        tier->mStrength = 20.0f;
        tier->mCooldown = 0.5f;
        tier->mAmmoId = kDartAmmo;
        mWorld->mProtos[kDart]->mTiers.push_back(std::move(tier));
    }
};

TEST_F(TowerUpgradeTest, PaysWithMoneyOffersGemsOrDoesNothing)
{
    struct Case
    {
        const char* name;
        int money, gems;
        int levelAfter, moneyAfter, screenState;
        float speed;
    };
    // The price is 100. With 50 gold the missing 50 are worth 2 gems, so 2 gems open the exchange
    // and 1 gem does not. While the question is open the game speed is 0 and nothing has been paid
    // yet.
    const Case cases[] = {
        {"money", 150, 0, 1, 50, 0, 1.0f},
        {"gems only", 50, 2, 0, 50, OstrelTower::kGemExchangeState, 0.0f},
        {"neither", 50, 1, 0, 50, 0, 1.0f},
    };
    // The world is kept over the cases, so its records add up and are checked once after the loop;
    // just the values a case depends on are set back.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mWorld->mMoney = c.money;
        mWorld->mWalletGems = c.gems;
        mWorld->mGameSpeed = 1.0f;
        mWorld->mScreenState = 0;
        mWorld->mTowers.clear();
        OstrelTower& tower = dart();
        tower.upgrade(1, 100.0f);
        EXPECT_EQ(tower.mLevelId, c.levelAfter);
        EXPECT_EQ(mWorld->mMoney, c.moneyAfter);
        EXPECT_EQ(mWorld->mScreenState, c.screenState);
        EXPECT_FLOAT_EQ(mWorld->mGameSpeed, c.speed);
    }
    // The gems case kept the pending upgrade and asked the player.
    EXPECT_EQ(mWorld->mPendingLevel, 1);
    EXPECT_FLOAT_EQ(mWorld->mPendingPrice, 100.0f);
    // A count of 1 over three cases also shows that the player with too few gems was not asked.
    EXPECT_EQ(mWorld->mHud.count("showConfirmDialog 21"), 1);
    EXPECT_EQ(mWorld->mHud.mDialogCaption, L"Not enough gold");
    EXPECT_EQ(mWorld->mHud.mDialogMessage, L"Trade 2 gems?");
    // The paid one told everyone.
    EXPECT_EQ(mWorld->countSounds(L"upgradeTower"), 1);
    EXPECT_EQ(mWorld->mTutorial.mCalls, std::vector<std::wstring>{L"tower_upgraded"});
    ASSERT_FALSE(mWorld->mPopups.empty());
    // Gains in percent of the old tier: range 200 to 300 is +50, strength 10 to 20 is +100, and a
    // cooldown of 1 cut to 0.5 doubles the rate.
    EXPECT_EQ(mWorld->mPopups.front(), L"5 Range +50\nDamage +100\nRate +100 for 25");
}

TEST_F(TowerUpgradeTest, TheUpgradeTextLeavesOutTheValuesWithoutADivisor)
{
    struct Case
    {
        const char* name;
        float oldR, oldStrength, newCooldown;
        int oldIncome;
        const wchar_t* text;
    };
    // Each case after the first sets one divisor to 0 and expects just that line to go. For the
    // rate the divisor is the new cooldown, for the others it is the old value.
    const Case cases[] = {
        {"all lines", 200.0f, 10.0f, 0.5f, 2, L"5 Range +50\nDamage +100\nRate +100\nIncome +100 for 25"},
        {"no old range", 0.0f, 10.0f, 0.5f, 2, L"5 Damage +100\nRate +100\nIncome +100 for 25"},
        {"no old strength", 200.0f, 0.0f, 0.5f, 2, L"5 Range +50\nRate +100\nIncome +100 for 25"},
        {"no new cooldown", 200.0f, 10.0f, 0.0f, 2, L"5 Range +50\nDamage +100\nIncome +100 for 25"},
        {"no old income", 200.0f, 10.0f, 0.5f, 0, L"5 Range +50\nDamage +100\nRate +100 for 25"},
    };
    // Both rows belong to the world and outlive the towers, so a case edits them in place before
    // its tower is placed.
    ObjectProto& base = *mWorld->mProtos[kDart];
    ObjectProto& tier = *base.mTiers.front();
    tier.mGoldIncome = 4;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        base.mR = c.oldR;
        base.mStrength = c.oldStrength;
        base.mGoldIncome = c.oldIncome;
        tier.mCooldown = c.newCooldown;
        mWorld->mPopups.clear();
        // Exactly the price, which is enough: the upgrade goes through and leaves 0.
        mWorld->mMoney = 100;
        mWorld->mTowers.clear();
        dart().upgrade(1, 100.0f);
        ASSERT_EQ(mWorld->mPopups.size(), 1u);
        EXPECT_EQ(mWorld->mPopups[0], c.text);
    }
}

TEST_F(TowerUpgradeTest, ABoostTowerJoiningOrUpgradedGoesFirstInTheList)
{
    ObjectProto& totem = addTower(40000, 200.0f, -1.0f, 0);
    totem.mBoostTower = true;
    // Read as a percentage: others in reach gain 50 % of their own strength and range.
    totem.mSpeed = 50.0f;
    OstrelTower& first = dart();
    OstrelTower& booster = mWorld->placeTower(40000, mWorld->addSpot(50.0f, 0.0f));
    // Placed last yet listed first. Towers further down can then use the boost in the same update,
    // which the single step below relies on.
    ASSERT_EQ(mWorld->mTowers.front().get(), &booster);
    steps(1);
    // Boosted within the first update: half of its strength and range.
    EXPECT_FLOAT_EQ(first.getBoostRecord().mStrength, 5.0f);
    EXPECT_FLOAT_EQ(first.getRange(), 150.0f);
    EXPECT_TRUE(first.mBoostedByTower);
}

TEST_F(TowerUpgradeTest, InTierImprovementsArePaidAndLast)
{
    ObjectProto& base = *mWorld->mProtos[kDart];
    base.mTierUpdates = 2;
    base.mTierK = 0.5f;
    base.mTierCost = 40.0f;
    OstrelTower& tower = dart();
    mWorld->mMoney = 100;
    EXPECT_TRUE(tower.applyTierUpdate());
    EXPECT_TRUE(tower.applyTierUpdate());
    EXPECT_FALSE(tower.applyTierUpdate()); // both bought
    EXPECT_EQ(mWorld->mMoney, 20);
    // Several updates, so that a bonus added on top of itself would show: 0.5 x 2 x 10 stays 10,
    // and the range goes from 100 to 200 once.
    steps(3);
    // Level 2 adds tierK x 2 of the base values, in every update.
    EXPECT_FLOAT_EQ(tower.getBoostRecord().mStrength, 10.0f);
    EXPECT_FLOAT_EQ(tower.getRange(), 200.0f);

    OstrelTower& poor = mWorld->placeTower(kDart, mWorld->addSpot(300.0f, 0.0f));
    EXPECT_FALSE(poor.applyTierUpdate()); // 20 left, 40 asked
    EXPECT_EQ(mWorld->mMoney, 20);
    EXPECT_EQ(poor.mTierLevel, 0);
}

TEST_F(TowerTest, AGoldTowerPaysItsIncomeTimesTheSpotsMultiplier)
{
    struct Case
    {
        const char* name;
        std::map<std::string, float> spot;
        int paid;
    };
    const Case cases[] = {
        {"no multiplier", {}, 6},
        {"income_mult 2", {{"income_mult", 2.0f}}, 12},
    };
    ObjectProto& treasury = addTower(40100, 200.0f, -1.0f, 0);
    treasury.mGoldIncome = 3;
    treasury.mCooldown = 1.0f;
    mWorld->mUpgradeFactor = 1.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mWorld->mMoney = 0;
        mWorld->mTowers.clear();
        mWorld->placeTower(40100, mWorld->addSpot(0.0f, 0.0f, c.spot));
        // 2.5 seconds lie midway between the second and third payment, so rounding in the timer
        // cannot change the count: 2 x 3 = 6, or 12 with the multiplier.
        steps(150); // two payments in 2.5 s
        EXPECT_EQ(mWorld->mMoney, c.paid);
    }
}

} // namespace
