/*
 * Runs the modifiers that towers put on the world: revealing units, boosting nearby towers, paying
 * gold and the boost spell. Recording fakes stand in for the towers and the world, so a test sets
 * prototype values, calls update by hand and reads back what the modifier wrote. The modifiers
 * find their targets through the world's lists of units and towers, which must therefore be filled
 * before the update.
 */
#include "Src/ostrel/Combat/TowerModifiers.h"

#include "Core/Base/Random.h"
#include "Core/Base/Singletone.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/RecordingCombatTower.h"
#include "Tests/Src/ostrel/Fakes/RecordingUnitWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class TowerModifierTest : public testing::Test
{
protected:
    void SetUp() override
    {
        test::LogText::Capture(&mLog);
        math::Random(8);
        mWorld.addProto(1);
    }
    void TearDown() override
    {
        // The units go first, while the singletons they may use still exist.
        mWorld.mUnits.clear();
        base::SingletoneBase::DestroyAll();
    }

    std::wstring mLog;
    test::DataRoot mData;
    test::RecordingUnitWorld mWorld;
};

TEST_F(TowerModifierTest, ARevealingTowerReachesHalfItsDiameterTimesTheSpotBoost)
{
    struct Case
    {
        float radiusMult; // 0: the spot lacks the attribute, which is neutral
        float unitX;
        bool revealed;
    };
    // With r 100 the reach is 50 times the spot's factor: 50, 100 and 25 here. The edge itself is
    // outside, so a unit at 49 is revealed and one at 50 is not.
    for (const Case& c : std::vector<Case>{{0.0f, 49.0f, true},
                                           {0.0f, 50.0f, false},
                                           {2.0f, 99.0f, true},
                                           {2.0f, 100.0f, false},
                                           {0.5f, 24.0f, true},
                                           {0.5f, 26.0f, false}})
    {
        mWorld.mUnits.clear();
        test::RecordingCombatTower tower;
        tower.mProto.mR = 100.0f;
        tower.mRadiusMult = c.radiusMult;
        OstrelUnit& unit = mWorld.makeUnit(1);
        unit.mPosition = {c.unitX, 0.0f, 0.0f};
        unit.mInvisibilityTimer = 2.0f;
        unit.mAlphaTarget = 0.4f;
        ShowInvisible reveal(mWorld, tower);
        reveal.update(nullptr, 0.1f);
        // Both the timer and the alpha target must be reset; one alone does not count as revealed.
        EXPECT_EQ(unit.mInvisibilityTimer == 0.0f && unit.mAlphaTarget == 1.0f, c.revealed)
            << c.radiusMult << " " << c.unitX;
    }
}

TEST_F(TowerModifierTest, ABoostingTowerStrengthensTheOthersNearIt)
{
    test::RecordingCombatTower booster;
    booster.mProto.mBoostTower = true;
    booster.mProto.mSpeed = 20.0f; // 20 %
    booster.mProto.mR = 200.0f;    // reaches 100
    test::RecordingCombatTower near;
    // Exactly at the reach of 100, which still counts here, unlike the edge of a revealing tower.
    near.mX = 100.0f;
    near.mProto.mStrength = 10.0f;
    near.mProto.mR = 300.0f;
    test::RecordingCombatTower far;
    far.mX = 101.0f;
    far.mProto.mStrength = 10.0f;
    // Only 10 away, so it is being a booster itself that keeps it from gaining.
    test::RecordingCombatTower otherBooster;
    otherBooster.mY = 10.0f;
    otherBooster.mProto.mBoostTower = true;
    otherBooster.mProto.mStrength = 10.0f;
    mWorld.mTowers = {&booster, &near, &far, &otherBooster};
    MagicTowerBoost boost(mWorld, booster);
    boost.update(nullptr, 0.1f);
    // The gain is 20 % of the tower's own values: 2 of strength 10 and 60 of r 300.
    EXPECT_FLOAT_EQ(near.mBoost.mStrength, 2.0f);
    EXPECT_FLOAT_EQ(near.mBoost.mR, 60.0f);
    EXPECT_TRUE(near.mBoosted);
    EXPECT_FALSE(far.mBoosted);
    EXPECT_FALSE(otherBooster.mBoosted);
    EXPECT_FLOAT_EQ(booster.mBoost.mStrength, 0.0f);
}

TEST_F(TowerModifierTest, AGoldTowerPaysEveryCooldown)
{
    test::RecordingCombatTower tower;
    GoldIncomerModifier income(mWorld, tower, 2.0f, 5);
    EXPECT_EQ(income.mSource, &tower);
    // Steps of 0.25 s add up exactly in floating point, so the 2 s cooldown ends at 2 s and 4 s
    // without rounding trouble. The first payment waits a full cooldown, and the last second pays
    // nothing.
    for (int i = 0; i < 20; ++i)
        income.update(nullptr, 0.25f); // 5 s
    EXPECT_EQ(tower.mIncomes, 2);
    EXPECT_TRUE(income.mActive);
}

TEST_F(TowerModifierTest, TheBoostSpellStrengthensEveryTowerWithOneHammerEach)
{
    struct Case
    {
        const char* name;
        bool hammerKnown;
        float upgradedSpeed;
        float hammerSpeed;
    };
    const std::vector<Case> cases = {
        {"the hammer slows with the upgrades", true, 4.0f, 0.5f},
        {"an upgraded speed of 0 plays at 1", true, 0.0f, 1.0f},
        {"no hammer prototype plays at 1", false, 4.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The world is shared by the cases, so the row of an earlier one must go before the case
        // without a hammer prototype.
        mWorld.mProtos.erase(3004);
        if (c.hammerKnown)
            mWorld.addProto(3004).mSpeed = 2.0f;
        mWorld.mUpgradedSpeeds[3004] = c.upgradedSpeed;
        mWorld.mEffects.clear();
        mWorld.mFinished.clear();
        // Both towers are declared outside the inner block, since the boost still changes them
        // when it is destroyed.
        test::RecordingCombatTower a;
        a.mProto.mStrength = 10.0f;
        a.mProto.mR = 200.0f;
        test::RecordingCombatTower b;
        b.mProto.mStrength = 4.0f;
        mWorld.mTowers = {&a, &b};
        {
            TowersBoost boost(mWorld, 0.5f, 10.0f);
            boost.update(nullptr, 0.1f);
            boost.update(nullptr, 0.1f);
            // The gain adds up because nothing resets it between the two updates: 10 * 0.5 twice
            // is 10, and 200 * 0.5 twice is 200.
            EXPECT_FLOAT_EQ(a.mBoost.mStrength, 10.0f); // 5 at each update
            EXPECT_FLOAT_EQ(a.mBoost.mR, 200.0f);
            EXPECT_FLOAT_EQ(b.mBoost.mStrength, 4.0f);
            EXPECT_TRUE(a.mSpellBoosted && b.mSpellBoosted);
            // Two updates of two towers start two hammers, not four.
            EXPECT_EQ(mWorld.mEffects,
                      (std::vector<std::wstring>{L"hammer looping", L"hammer looping"}));
            const int first = int(mWorld.mEffects.size()) - 1;
            // The hammer's speed is its base over its upgraded value, 2 / 4 = 0.5.
            EXPECT_FLOAT_EQ(mWorld.mEffectSpeeds[first], c.hammerSpeed);
        }
        // Leaving the block destroys the boost, which finishes both hammers and clears the marks
        // on the towers.
        EXPECT_EQ(mWorld.mFinished, (std::vector<int>{1, 2}));
        EXPECT_FALSE(a.mSpellBoosted || b.mSpellBoosted);
    }
    EXPECT_NE(mLog.find(L"3004"), std::wstring::npos);
}

} // namespace
