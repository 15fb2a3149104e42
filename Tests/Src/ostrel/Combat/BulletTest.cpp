/*
 * Follows a shot from OstrelTower::fire to its effect on units. The tower hands its bullet to the
 * world's bullet manager, and the manager's updates fly it and deal the damage, so a test sets the
 * target, fires, steps the manager and then reads health, modifiers, popups or sounds. Tests
 * choose the kind of shot by changing the shared tower prototype: a speed of -1 for an instant
 * hit, other flags for homing, splash or lasting effects. Those changes have to be made before the
 * tower is placed or fires.
 */
#include "Src/ostrel/Combat/OstrelBullet.h"

#include "Src/ostrel/Combat/BlastModifier.h"
#include "Src/ostrel/Combat/BulletManager.h"
#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/OstrelTower.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/UnitModifiers.h"
#include "Tests/Src/ostrel/Combat/TowerFixture.h"

#include <cmath>

namespace
{

constexpr int kTower = 20000;
constexpr int kAmmo = 2001;
constexpr int kGrunt = 1;

class BulletTest : public test::TowerFixture
{
protected:
    void SetUp() override
    {
        TowerFixture::SetUp();
        // The 10 is the strength, which the expected damage in the tests below starts from.
        addTower(kTower, 400.0f, 10.0f, kAmmo); // range 200
        addAmmo(kAmmo, 100.0f).mOnHit = "boom";
        addUnitProto(kGrunt, 100.0f);
    }
    OstrelTower& tower(const std::map<std::string, float>& spot = {})
    {
        return mWorld->placeTower(kTower, mWorld->addSpot(0.0f, 0.0f, spot));
    }
    // The tower fires at the unit now.
    void fireAt(OstrelTower& from, OstrelUnit& unit)
    {
        from.mTarget = &unit;
        from.fire();
    }
    // Steps the bullets alone, at 60 updates a second. Units do not walk meanwhile, so they stay
    // where the test placed them.
    void updateBullets(int frames)
    {
        for (int i = 0; i < frames; ++i)
            mWorld->mBullets.update(test::kTowerDt);
    }
    ObjectProto& proto() { return *mWorld->mProtos[kTower]; }
};

TEST_F(BulletTest, AnInstantHitDealsTheStrengthTimesTheSpotsDamageMultiplier)
{
    proto().mSpeed = -1.0f;
    struct Case
    {
        std::map<std::string, float> spot;
        // Third case: (5 + 10) x 2 = 30, which leaves 70 of the 100 health.
        float boost, health;
    };
    // strength 10: (boost + 10) x damage_mult; absent is 1.
    const Case cases[] = {{{}, 0.0f, 90.0f}, {{{"damage_mult", 5.0f}}, 0.0f, 50.0f},
                          {{{"damage_mult", 2.0f}}, 5.0f, 70.0f}};
    for (const Case& c : cases)
    {
        mWorld->mTowers.clear();
        OstrelTower& shooter = tower(c.spot);
        shooter.getBoostRecord().mStrength = c.boost;
        OstrelUnit& unit = mWorld->makeUnit(kGrunt, 50.0f, 0.0f);
        fireAt(shooter, unit);
        updateBullets(1);
        EXPECT_FLOAT_EQ(unit.mHealth, c.health);
    }
}

TEST_F(BulletTest, ALobbedShellRisesThenLandsWhereTheTargetStoodAfterOneSecond)
{
    proto().mAmmoId = OstrelTower::kLobbedAmmo;
    proto().mAimed = true;
    proto().mSpeed = 40.0f;
    addAmmo(OstrelTower::kLobbedAmmo, 60.0f);
    OstrelTower& mortar = tower();
    OstrelUnit& unit = mWorld->makeUnit(kGrunt, 100.0f, 0.0f);
    fireAt(mortar, unit);
    ASSERT_EQ(mWorld->mBullets.getBullets().size(), 1u);
    // This reference is read until after the landing, so it relies on the manager still keeping
    // the shell in the update in which it lands.
    const OstrelBullet& shell = *mWorld->mBullets.getBullets().front();
    EXPECT_FLOAT_EQ(shell.mPosition.y, -15.0f);
    updateBullets(15);
    EXPECT_EQ(shell.mStage, OstrelBullet::kRising);
    EXPECT_NEAR(shell.mPosition.y, -15.0f - 10.0f, 1e-3f); // 0.25 s at 40 up
    test::TowerFightWorld::place(unit, 120.0f, 0.0f); // where it stands at 0.5 s
    // With the 15 updates before, this makes 31, just past the half second of rising. The landing
    // point is fixed as the arc begins, with the unit at x = 120.
    updateBullets(16);
    EXPECT_EQ(shell.mStage, OstrelBullet::kOnArc);
    test::TowerFightWorld::place(unit, 150.0f, 0.0f); // it walks on; the arc stays
    updateBullets(58);
    EXPECT_EQ(shell.mStage, OstrelBullet::kOnArc);
    int landing = 0;
    // Steps one update at a time, because rounding in the summed time steps can move the landing
    // by a frame. The limit of 5 ends the loop if the shell does not land at all.
    while (shell.mStage != OstrelBullet::kLanded && landing < 5)
    {
        updateBullets(1);
        ++landing;
    }
    EXPECT_LE(landing, 3); // one second after the arc began
    EXPECT_FLOAT_EQ(shell.mPosition.x, 120.0f);
    EXPECT_FLOAT_EQ(shell.mPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(unit.mHealth, 100.0f);
}

TEST_F(BulletTest, AHomingShotBlastsWhereItIsWhenItsTargetLeavesTheRange)
{
    proto().mAimed = true;
    OstrelTower& shooter = tower();
    OstrelUnit& unit = mWorld->makeUnit(kGrunt, 150.0f, 0.0f);
    fireAt(shooter, unit);
    updateBullets(6); // 30 units out
    OstrelUnit& bystander = mWorld->makeUnit(kGrunt, 60.0f, 0.0f);
    // The tower's range is 200, so 250 puts the target out of reach while the shot is still on its
    // way.
    test::TowerFightWorld::place(unit, 250.0f, 0.0f);
    updateBullets(1);
    EXPECT_TRUE(mWorld->mBullets.getBullets().empty());
    ASSERT_EQ(mWorld->mMapModifiers.size(), 1u);
    EXPECT_NE(dynamic_cast<BlastModifier*>(mWorld->mMapModifiers[0].get()), nullptr);
    // Within 50 (ammunition r / 2) of the shot, which stopped at x = 30.
    EXPECT_FLOAT_EQ(bystander.mHealth, 90.0f);
    EXPECT_FLOAT_EQ(unit.mHealth, 100.0f);
    EXPECT_EQ(mWorld->mEffects.back(), L"boom");
}

TEST_F(BulletTest, AStraightBurstReachesHalfTheAmmunitionsRWithFallOff)
{
    OstrelTower& cannon = tower();
    // The shell moves 5 per update, so x = 95 is its first stop within 10 of the aim point at 102:
    // at 90 it is still 12 away. The target, 7 from the burst, loses 10 x 0.93 = 9.3.
    OstrelUnit& target = mWorld->makeUnit(kGrunt, 102.0f, 0.0f);
    // Lies (7, 25) from the burst, a distance of sqrt(49 + 625) = sqrt(674), about 26, and so
    // loses about 7.4.
    OstrelUnit& near = mWorld->makeUnit(kGrunt, 102.0f, 25.0f);
    // About 55.4 from the burst, beyond the reach of 50, so it loses nothing, although the
    // fall-off over 100 would still give it a share.
    OstrelUnit& far = mWorld->makeUnit(kGrunt, 102.0f, 55.0f);
    fireAt(cannon, target);
    updateBullets(60);
    EXPECT_TRUE(mWorld->mBullets.getBullets().empty());
    // The shell bursts at x = 95, within 10 of the aim point; the damage
    // falls off over the whole r of 100.
    EXPECT_NEAR(target.mHealth, 100.0f - 10.0f * 0.93f, 1e-3f);
    EXPECT_NEAR(near.mHealth, 100.0f - 10.0f * (100.0f - std::sqrt(674.0f)) / 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(far.mHealth, 100.0f);
    EXPECT_EQ(mWorld->countSounds(L"ammo2001hit"), 3); // two units and the burst
}

TEST_F(BulletTest, ADirectSplashHitsTheUnitsAroundItsTarget)
{
    proto().mAimed = true;
    proto().mSplash = true;
    OstrelTower& shooter = tower();
    OstrelUnit& target = mWorld->makeUnit(kGrunt, 102.0f, 0.0f);
    // Two distances count here. Its 40 from the target is within 50, so it is found; its 40.6 from
    // the shot sets the fall-off, for a loss of about 5.9. The target itself takes the full 10.
    OstrelUnit& half = mWorld->makeUnit(kGrunt, 102.0f, 40.0f);
    OstrelUnit& outside = mWorld->makeUnit(kGrunt, 102.0f, 60.0f);
    fireAt(shooter, target);
    updateBullets(60);
    EXPECT_FLOAT_EQ(target.mHealth, 90.0f);
    // The shot hits at x = 95, 40.6 from the neighbour; the search for
    // neighbours reaches r / 2 from the target.
    EXPECT_NEAR(half.mHealth, 100.0f - 10.0f * (100.0f - std::sqrt(1649.0f)) / 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(outside.mHealth, 100.0f);
    ASSERT_EQ(mWorld->mMapModifiers.size(), 1u);
    EXPECT_EQ(mWorld->mMapModifiers[0]->mKind, 101);
}

TEST_F(BulletTest, ImmuneUnitsShowThePopupAndLoseNothing)
{
    proto().mSpeed = -1.0f;
    struct Case
    {
        const char* name;
        // Pointers to members let a row name which flag to set on the unit's prototype and which
        // on the tower's.
        bool ObjectColumns::*unitFlag;
        bool ObjectColumns::*towerFlag;
        int ammo;
        bool immune;
    };
    const Case cases[] = {
        {"stone against stun", &ObjectColumns::mStone, &ObjectColumns::mStun, 2001, true},
        {"ice against dot", &ObjectColumns::mIce, &ObjectColumns::mDot, 2001, true},
        {"poison immune against hold", &ObjectColumns::mPoisonImmun, &ObjectColumns::mHold, 2001,
         true},
        {"fire only against darts", &ObjectColumns::mFireDmgOnly, &ObjectColumns::mAir, 2101, true},
        {"fire only against shells", &ObjectColumns::mFireDmgOnly, &ObjectColumns::mAir, 2001,
         false},
    };
    addAmmo(2101, 20.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The row's index goes into both ids, so each case gets fresh prototypes and no flag
        // carries over from the row before.
        ObjectProto& unitProto = addUnitProto(50 + int(&c - cases), 100.0f);
        unitProto.*c.unitFlag = true;
        ObjectProto& towerProto = addTower(30000 + int(&c - cases), 400.0f, 10.0f, c.ammo);
        towerProto.mSpeed = -1.0f;
        towerProto.*c.towerFlag = true;
        mWorld->mPopups.clear();
        OstrelTower& shooter = mWorld->placeTower(towerProto.mId, mWorld->addSpot(0.0f, 0.0f));
        OstrelUnit& unit = mWorld->makeUnit(unitProto.mId, 50.0f, 0.0f);
        fireAt(shooter, unit);
        updateBullets(1);
        EXPECT_FLOAT_EQ(unit.mHealth, c.immune ? 100.0f : 90.0f);
        EXPECT_EQ(unit.mModifiers.empty(), true);
        EXPECT_EQ(mWorld->mPopups, c.immune ? std::vector<std::wstring>{L"2 "}
                                            : std::vector<std::wstring>{});
    }
}

TEST_F(BulletTest, ATowerAttachesOneEffectAtATimeToAUnit)
{
    // With both flags set, a stun attached beside the dot would show up as "other" in kinds().
    proto().mSpeed = -1.0f;
    proto().mDot = true;
    proto().mStun = true;
    OstrelTower& first = tower();
    OstrelTower& second = mWorld->placeTower(kTower, mWorld->addSpot(10.0f, 0.0f));
    OstrelUnit& unit = mWorld->makeUnit(kGrunt, 50.0f, 0.0f);
    auto kinds = [&unit]
    {
        std::vector<std::string> out;
        for (const auto& modifier : unit.mModifiers)
            out.push_back(dynamic_cast<DotModifier*>(modifier.get()) != nullptr ? "dot" : "other");
        return out;
    };
    fireAt(first, unit);
    // Both shots are fired before the bullets are stepped, so the second must be refused its
    // effect because of the one the first has just attached.
    fireAt(first, unit);
    updateBullets(1);
    EXPECT_EQ(kinds(), std::vector<std::string>{"dot"}); // no stun while the dot lasts
    fireAt(second, unit);
    updateBullets(1);
    EXPECT_EQ(kinds(), (std::vector<std::string>{"dot", "dot"})); // another tower's dot
    // Runs the effects for 130 / 60, about 2.2 s, which is past their end. They are updated
    // directly, and the finished ones leave the list in unit.update below, not while this loop
    // walks over it.
    for (int i = 0; i < 130; ++i)
        for (const auto& modifier : unit.mModifiers)
            modifier->update(&unit, test::kTowerDt);
    unit.update(test::kTowerDt);
    EXPECT_TRUE(unit.mModifiers.empty());
    fireAt(first, unit);
    updateBullets(1);
    EXPECT_EQ(kinds(), std::vector<std::string>{"dot"}); // the first effect again
}

TEST_F(BulletTest, ATowerWithoutAnAmmunitionRowFiresNothing)
{
    // No ammunition is added under this id, so the lookup fails on each shot.
    proto().mAmmoId = 2999;
    OstrelTower& shooter = tower();
    OstrelUnit& unit = mWorld->makeUnit(kGrunt, 50.0f, 0.0f);
    fireAt(shooter, unit);
    fireAt(shooter, unit);
    EXPECT_TRUE(mWorld->mBullets.getBullets().empty());
    size_t lines = 0;
    // Counts the matches in the log: two shots must leave one line, so the complaint is not
    // repeated per shot.
    for (size_t at = mLog.find(L"no ammunition row"); at != std::wstring::npos;
         at = mLog.find(L"no ammunition row", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u);
}

TEST_F(BulletTest, TheMuzzleUsesTheLastBarrelFrameWhenThePictureHasFewer)
{
    proto().mRotating = true;
    // Root frame 100 x 80; barrel frames at (0, 0) and (1, 2); base at (0, 0).
    givePicture(proto(), {{"", 1}, {"s_point", 2}, {"base_point", 1}})
        .mAnimations[""][0]->mRect = {0.0f, 0.0f, 100.0f, 80.0f};
    OstrelTower& shooter = tower();
    // Heading 5 asks for frame 32 - 5 = 27, but the barrel animation has two frames, so the last
    // one, at (1, 2), is used.
    shooter.mSpriteHeading = 5; // barrel frame 27 of 32
    OstrelUnit& unit = mWorld->makeUnit(kGrunt, 50.0f, 0.0f);
    fireAt(shooter, unit);
    ASSERT_EQ(mWorld->mBullets.getBullets().size(), 1u);
    const OstrelBullet& bullet = *mWorld->mBullets.getBullets().front();
    // The frame's offset is subtracted: x = 50 - 1 + 50 = 99 and y = -2. The first frame, at (0,
    // 0), would give 100 and 0. No update has run, so this is the starting point of the bullet.
    EXPECT_FLOAT_EQ(bullet.mPosition.x, (50.0f - 1.0f) + 50.0f);
    EXPECT_FLOAT_EQ(bullet.mPosition.y, -2.0f);
}

} // namespace
