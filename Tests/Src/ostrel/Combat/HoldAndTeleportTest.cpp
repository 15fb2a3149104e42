/*
 * Steps a HoldAndTeleport by hand over a recording world and tower, and checks its timeline: the
 * unit stands, portals open, and then it goes back to the start of its path. Each test takes a
 * beamed unit from caught(), lets run() tick the hold, and reads the unit, the tower and the
 * effects and sounds the world recorded. Tick counts matter, since the teleport comes one tick
 * after the hold has run out.
 */
#include "Src/ostrel/Combat/HoldAndTeleport.h"

#include "Core/Base/Random.h"
#include "Core/Base/Singletone.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/RecordingCombatTower.h"
#include "Tests/Src/ostrel/Fakes/RecordingUnitWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

class HoldAndTeleportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        test::LogText::Capture(&mLog);
        math::Random(3);
        mWorld.addProto(1).mSpeed = 30.0f;
        mWorld.addProto(2).mStraight = true;
        mWorld.mPoints[4] = {10.0f, 20.0f, 0.0f};
    }
    void TearDown() override
    {
        // The world is a member and outlives TearDown, so its units are dropped here to have their
        // destructors run before the singletons go.
        mWorld.mUnits.clear();
        base::SingletoneBase::DestroyAll();
    }
    OstrelUnit& caught(int id)
    {
        OstrelUnit& unit = mWorld.makeUnit(id);
        unit.mPath = {4, 5, 6};
        // Index 1 is one link past the start, so a return shows as 0. Progress 0.5 and length 77
        // are likewise values that a teleport has to replace.
        unit.mPathIndex = 1;
        unit.mLinkProgress = 0.5f;
        unit.mLinkLength = 77.0f;
        unit.mState = OstrelUnit::kBeamed;
        unit.mDrawPosition = {300.0f, 200.0f, 0.0f};
        return unit;
    }
    // Runs the hold at 0.25 s steps (binary-exact) for the given time.
    void run(HoldAndTeleport& hold, OstrelUnit& unit, float seconds)
    {
        // One second makes 4 ticks and 3.5 seconds make 14; 0.25 adds up without rounding, so no
        // extra tick slips in.
        for (float t = 0.0f; t < seconds; t += 0.25f)
            hold.update(&unit, 0.25f);
    }

    std::wstring mLog;
    test::DataRoot mData;
    test::RecordingUnitWorld mWorld;
    test::RecordingCombatTower mTower;
};

TEST_F(HoldAndTeleportTest, TheUnitStandsThenReturnsToTheStartOfItsPath)
{
    OstrelUnit& unit = caught(1);
    auto hold = std::make_unique<HoldAndTeleport>(&mTower);
    run(*hold, unit, 1.0f);
    EXPECT_FLOAT_EQ(unit.mSpeedReduction, 30.0f);
    EXPECT_TRUE(mWorld.mEffects.empty());
    run(*hold, unit, 0.25f); // less than 2 s left: a portal at the unit
    EXPECT_EQ(mWorld.mEffects, std::vector<std::wstring>{L"portal_1 looping"});
    run(*hold, unit, 1.0f); // less than 1 s left: one at the path's start too
    EXPECT_EQ(mWorld.mEffects.size(), 2u);
    run(*hold, unit, 1.0f); // 3.25 s: the hold is over, the teleport due
    EXPECT_EQ(unit.mPathIndex, 1);
    run(*hold, unit, 0.25f); // and done at the next tick
    EXPECT_EQ(unit.mPathIndex, 0);
    EXPECT_FLOAT_EQ(unit.mLinkProgress, 0.0f);
    EXPECT_FLOAT_EQ(unit.mLinkLength, 405.0f); // the link from point 4 to 5
    EXPECT_EQ(unit.mSpawnPoint, 4);
    EXPECT_EQ(unit.mState, UnitView::kWalking);
    EXPECT_EQ(mWorld.mSounds, std::vector<std::wstring>{L"teleportEnemy"});
    EXPECT_EQ(mTower.mState, 0);
    EXPECT_EQ(mTower.mTargetsCleared, 1);
    EXPECT_EQ(mWorld.mEffects.back(), L"blow_bub");
    EXPECT_EQ(mWorld.mFinished, std::vector<int>{1}); // the unit's portal
    run(*hold, unit, 0.75f);
    EXPECT_FALSE(hold->mActive);
    EXPECT_EQ(mWorld.mSounds.size(), 1u);
    EXPECT_EQ(mWorld.mEffects.size(), 3u); // no second portal at the unit
    hold.reset();
    // The reset ends portal 2 and then portal 1, although 1 was already finished at the teleport,
    // so the world gets the same id twice.
    EXPECT_EQ(mWorld.mFinished, (std::vector<int>{1, 2, 1}));
}

TEST_F(HoldAndTeleportTest, AUnitKilledDuringTheHoldStaysDead)
{
    struct Case
    {
        const char* name;
        int state;
        float health;
    };
    // The last case keeps the beamed state and only has its health below zero, so a check of the
    // state alone would still teleport it.
    for (const Case& c : std::vector<Case>{{"dying", UnitView::kDying, 0.0f},
                                           {"fading", UnitView::kDead, 0.0f},
                                           {"killed, not yet dying", OstrelUnit::kBeamed, -3.0f}})
    {
        SCOPED_TRACE(c.name);
        mWorld.mSounds.clear();
        OstrelUnit& unit = caught(1);
        HoldAndTeleport hold(&mTower);
        run(hold, unit, 3.0f);
        unit.mState = c.state;
        unit.mHealth = c.health;
        // These two ticks reach 3.5 s, when a living unit would be moved.
        run(hold, unit, 0.5f);
        EXPECT_EQ(unit.mState, c.state);
        EXPECT_EQ(unit.mPathIndex, 1);
        EXPECT_TRUE(mWorld.mSounds.empty());
    }
}

TEST_F(HoldAndTeleportTest, AStraightWalkerStaysWhereItIsButWalksAgain)
{
    OstrelUnit& unit = caught(2);
    HoldAndTeleport hold(nullptr);
    run(hold, unit, 3.5f);
    EXPECT_EQ(unit.mState, UnitView::kWalking);
    // Still the length from caught(): the unit was released without being put on another link. The
    // null source shows that the hold also runs without a tower.
    EXPECT_FLOAT_EQ(unit.mLinkLength, 77.0f);
}

TEST_F(HoldAndTeleportTest, ASoldTowerIsForgotten)
{
    OstrelUnit& unit = caught(1);
    HoldAndTeleport hold(&mTower);
    // The tower is forgotten before the first tick, so the teleport still frees the unit but
    // leaves the tower's targets alone.
    hold.forgetSource(&mTower);
    EXPECT_EQ(hold.mSource, nullptr);
    run(hold, unit, 3.5f);
    EXPECT_EQ(mTower.mTargetsCleared, 0);
    EXPECT_EQ(unit.mState, UnitView::kWalking);
}

} // namespace
