/*
 * Runs the modifiers that act on units, alone and without towers, by calling update with a time
 * step long enough to make them tick. Modifiers carried by a unit get that unit as their target
 * and search around it; map areas have a place of their own, search the world they were given and
 * take a null target. Results are read from the units' health, speed, timers and modifier lists.
 * Prototype 1 plays the caster and prototype 2 everybody else.
 */
#include "Src/ostrel/Combat/UnitModifiers.h"

#include "Core/Base/Random.h"
#include "Core/Base/Singletone.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/RecordingUnitWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{

class UnitModifierTest : public testing::Test
{
protected:
    void SetUp() override
    {
        test::LogText::Capture(&mLog);
        math::Random(11);
        ObjectProto& caster = mWorld.addProto(1, 100.0f);
        caster.mR = 100.0f; // areas reach 50
        caster.mSpeed = 40.0f;
        // The speed of 30 is the base for the reductions expected further down.
        mWorld.addProto(2, 100.0f).mSpeed = 30.0f;
    }
    void TearDown() override
    {
        mWorld.mUnits.clear();
        base::SingletoneBase::DestroyAll();
    }
    // A unit of prototype 2 at (x, 0).
    OstrelUnit& other(float x)
    {
        OstrelUnit& unit = mWorld.makeUnit(2);
        unit.mPosition = unit.mDrawPosition = {x, 0.0f, 0.0f};
        return unit;
    }

    std::wstring mLog;
    test::DataRoot mData;
    test::RecordingUnitWorld mWorld;
};

using Check = std::function<bool(const OstrelUnit&)>;

// Holds a maker instead of the modifier, because a vector's initializer list copies its elements
// and a unique_ptr cannot be copied. The check tells from the unit's fields whether the effect
// arrived.
struct AreaCase
{
    const char* name;
    std::function<std::unique_ptr<OstrelModifier>()> make;
    Check affected;
};

TEST_F(UnitModifierTest, TheInnateAreasReachHalfTheDiameter)
{
    const std::vector<AreaCase> cases = {
        {"healer", [] { return std::make_unique<HealerModifier>(1.0f); },
         [](const OstrelUnit& u) { return u.mHealth > 50.0f; }},
        {"haste", [] { return std::make_unique<HasteAreaModifier>(1.0f); },
         [](const OstrelUnit& u)
         { return u.mSpeedFactorTarget == 2.0f && u.mSpeedFactorTimer == 5.0f; }},
        {"invisibility", [] { return std::make_unique<InvisibleAreaModifier>(1.0f); },
         [](const OstrelUnit& u)
         { return u.mInvisibilityTimer == 2.0f && u.mAlphaTarget == 0.4f; }},
    };
    for (const AreaCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        mWorld.mUnits.clear();
        OstrelUnit& caster = mWorld.makeUnit(1);
        OstrelUnit& inside = other(49.0f);
        // Exactly at the reach of 50 counts as outside here, unlike the map areas below, which
        // include their edge.
        OstrelUnit& outside = other(50.0f);
        inside.mHealth = outside.mHealth = 50.0f;
        std::unique_ptr<OstrelModifier> modifier = c.make();
        EXPECT_TRUE(modifier->mInnate);
        // 1.5 s is more than the period of 1 s, so one update is enough for a tick.
        modifier->update(&caster, 1.5f);
        EXPECT_TRUE(c.affected(inside));
        EXPECT_FALSE(c.affected(outside));
        // A dying caster does nothing.
        OstrelUnit& late = other(10.0f);
        late.mHealth = 50.0f;
        caster.mState = UnitView::kDying;
        modifier->update(&caster, 1.5f);
        EXPECT_FALSE(c.affected(late));
    }
}

TEST_F(UnitModifierTest, AHealerHealsTheHurtByATenthUpToTheMaximumAndCelebrates)
{
    OstrelUnit& healer = mWorld.makeUnit(1);
    OstrelUnit& hurt = other(10.0f);
    OstrelUnit& scratched = other(20.0f);
    OstrelUnit& dying = other(30.0f);
    hurt.mHealth = 50.0f;
    scratched.mHealth = 95.0f;
    dying.mHealth = 0.0f;
    dying.mState = UnitView::kDying;
    HealerModifier heal(1.0f);
    // Any unit in reach would be healed by this update if the hold did not stop the healer.
    healer.mSpeedReduction = 5.0f; // held: no healing
    heal.update(&healer, 1.5f);
    EXPECT_FLOAT_EQ(hurt.mHealth, 50.0f);
    healer.mSpeedReduction = 0.0f;
    heal.update(&healer, 1.5f);
    // A tenth of the maximum is 10: 50 becomes 60, and 95 stops at 100 instead of reaching 105.
    EXPECT_FLOAT_EQ(hurt.mHealth, 60.0f);
    EXPECT_FLOAT_EQ(scratched.mHealth, 100.0f);
    EXPECT_FLOAT_EQ(dying.mHealth, 0.0f);
    EXPECT_EQ(healer.mState, OstrelUnit::kSpecial);
    // Two effects for two healed units; the healer itself, at full health, and the dying one get
    // none.
    EXPECT_EQ(mWorld.mSpriteEffects, (std::vector<std::wstring>{L"ostrel/mob_heal following",
                                                                L"ostrel/mob_heal following"}));
}

TEST_F(UnitModifierTest, HoldsAndStunsHoldBackTheBaseSpeed)
{
    OstrelUnit& unit = other(0.0f);
    struct Case
    {
        const char* name;
        std::unique_ptr<OstrelModifier> modifier;
        float reduction;
    };
    std::vector<Case> cases;
    // The list is filled by push_back because its elements hold unique_ptrs. A stun takes its
    // share, 30 x 0.5 = 15, while a hold and an impassable area take the full 30 whatever their
    // share says.
    cases.push_back({"stun", std::make_unique<StunModifier>("speed", 0.5f, 3.0f, nullptr), 15.0f});
    cases.push_back({"hold", std::make_unique<HoldModifier>("speed", 0.5f, 3.0f, nullptr), 30.0f});
    cases.push_back(
        {"impassable area",
         std::make_unique<MapImpassableArea>(mWorld, 0.0f, 0.0f, 20.0f, 0.0f, 2.0f, -1.0f, nullptr),
         30.0f});
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set back so that each case shows its own reduction and not a sum or a leftover.
        unit.mSpeedReduction = 0.0f;
        c.modifier->update(&unit, 1.0f / 60.0f); // an area ignores the target
        EXPECT_FLOAT_EQ(unit.mSpeedReduction, c.reduction);
    }
}

TEST_F(UnitModifierTest, FireAndPoisonAreasCoverHalfTheirSize)
{
    // A size of 64 reaches 32, and a unit exactly there is still hit.
    OstrelUnit& inside = other(32.0f);
    OstrelUnit& outside = other(33.0f);
    FireSplashModifier fire(mWorld, 0.0f, 0.0f, 64.0f, 1.0f, 10.0f, 1.0f, nullptr);
    fire.update(nullptr, 1.25f);
    EXPECT_FLOAT_EQ(inside.mHealth, 99.0f);
    EXPECT_FLOAT_EQ(outside.mHealth, 100.0f);

    // The area does no damage itself: it hands a dot to the units inside, which then carry it on
    // their own.
    DotModifierArea poison(mWorld, 0.0f, 0.0f, 64.0f, 3.0f, 4.0f, -1.0f, nullptr);
    poison.update(nullptr, 0.5f);
    poison.update(nullptr, 0.5f); // the first dot blocks a second of the same source
    ASSERT_EQ(inside.mModifiers.size(), 1u);
    EXPECT_TRUE(outside.mModifiers.empty());
    OstrelModifier& dot = *inside.mModifiers[0];
    EXPECT_FLOAT_EQ(dot.mPeriod, 1.0f);
    EXPECT_FLOAT_EQ(dot.mDuration, 4.0f);
    // The fire left 99, and one tick of the dot takes 3.
    dot.update(&inside, 1.25f);
    EXPECT_FLOAT_EQ(inside.mHealth, 96.0f);
    EXPECT_EQ(mWorld.mSpriteEffects, std::vector<std::wstring>{L"ostrel/mob_dot"});
}

TEST_F(UnitModifierTest, RegenAndInvisibilityLookAfterTheirOwnUnit)
{
    OstrelUnit& unit = other(0.0f);
    unit.mHealth = 95.0f;
    RegenModifier regen(2.0f);
    // 2.5 s exceed the period of 2 s, and the health ends at the maximum, not above it.
    regen.update(&unit, 2.5f);
    EXPECT_FLOAT_EQ(unit.mHealth, 100.0f);
    InvisibleModifier hide(5.0f);
    hide.update(&unit, 1.0f / 60.0f); // ticks at once
    EXPECT_FLOAT_EQ(unit.mInvisibilityTimer, 2.0f);
    EXPECT_FLOAT_EQ(unit.mAlphaTarget, 0.4f);
}

} // namespace
