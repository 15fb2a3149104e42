/*
 * Walks single units through a recording world at a sixtieth of a second per frame and checks
 * where they stand, when they move on to the next link and when they arrive. Each test takes a
 * unit from walker(), changes the fields that decide its movement, and advances it with step() or
 * by calling update() itself. Arrivals and requested lane offsets are read back from the world,
 * which keeps them for the whole test.
 */
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/SpriteDescription.h"

#include "Core/Base/Random.h"
#include "Core/Base/Singletone.h"
#include "Src/ostrel/Map/LaneGeometry.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/RecordingUnitWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

constexpr float kDt = 1.0f / 60.0f;

// Units on a route 1 -> 2 -> 3: (0, 0) to (200, 0) along a lane of 10 px
// steps, then down to (200, 100), a link without a lane.
class UnitWalkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        test::LogText::Capture(&mLog);
        math::Random(99);
        mWorld.mPoints = {{1, {0, 0, 0}}, {2, {200, 0, 0}}, {3, {200, 100, 0}}};
        mWorld.mUpper[2] = 1.0f;
        mWorld.addLane(1, 2, {0, 0, 0}, {200, 0, 0});
        // The prototype gets a pointer to the picture, so the frames added below still reach it.
        mWorld.addProto(1).mDescription = &mPicture; // speed 30
        // A long special animation, so that a unit in it stays in it.
        for (int i = 0; i < 10; ++i)
            mPicture.mAnimations["special"].push_back(std::make_unique<OstrelFrameEntry>());
    }
    void TearDown() override
    {
        // The units are released while the singletons still exist; DestroyAll() comes after them.
        mWorld.mUnits.clear();
        base::SingletoneBase::DestroyAll();
    }

    OstrelUnit& walker(std::vector<int> path = {1, 2, 3})
    {
        OstrelUnit& unit = mWorld.makeUnit(1);
        unit.mPath = std::move(path);
        unit.mEntry->mY = -100.0f;
        return unit;
    }
    static void step(OstrelUnit& unit, int frames)
    {
        // Stops at the frame in which the unit leaves play, so a caller may pass more frames than
        // the walk needs.
        for (int i = 0; i < frames && unit.mInPlay != 0; ++i)
            unit.update(kDt);
    }

    std::wstring mLog;
    test::DataRoot mData;
    // Declared before mWorld, whose prototype points at it: members are destroyed in reverse
    // order, so the picture outlives the world.
    SpriteDescription mPicture{L"none"};
    test::RecordingUnitWorld mWorld;
};

TEST_F(UnitWalkTest, WalksItsLaneLinkByLinkToTheGoal)
{
    OstrelUnit& unit = walker();
    step(unit, 60);
    // 60 frames make one second, and speed 30 covers 30 of the lane's 200 px, a progress of 0.15.
    EXPECT_NEAR(unit.mLinkProgress, 30.0f / 200.0f, 1e-4f);
    EXPECT_NEAR(unit.mPosition.x, 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(unit.mDrawPosition.x, unit.mPosition.x);
    EXPECT_NEAR(unit.mDirection.x, 1.0f, 1e-5f);
    EXPECT_NEAR(unit.mLinkTime, 1.0f, 1e-4f);
    EXPECT_EQ(mWorld.mLaneOffsets.back(), laneOffsetForY(-100.0f));

    unit.mSpeedFactor = 2.0f; // hasted: twice as far
    unit.mSpeedFactorTarget = 2.0f;
    unit.mSpeedFactorTimer = 1.0f;
    step(unit, 60);
    EXPECT_NEAR(unit.mPosition.x, 90.0f, 1e-2f);
    // Back to normal speed, so that the second link can be checked at 30 px a second.
    unit.mSpeedFactor = 1.0f;

    while (unit.mPathIndex == 0) // to the end of the first link
        unit.update(kDt);
    EXPECT_FLOAT_EQ(unit.mLinkLength, 203.0f); // the recording world's length of 2 -> 3
    EXPECT_FLOAT_EQ(unit.mUpper, 1.0f);

    step(unit, 60); // the second link has no lane: straight down
    EXPECT_FLOAT_EQ(unit.mPosition.x, 200.0f);
    // One second moves the unit 30 px down although mLinkLength is 203; 30/203 of the real 100 px
    // would give only about 14.8.
    EXPECT_NEAR(unit.mPosition.y, 30.0f, 1e-3f);
    step(unit, 600);
    EXPECT_EQ(unit.mInPlay, 0);
    EXPECT_EQ(mWorld.mArrivals, 1);
}

TEST_F(UnitWalkTest, ARouteOfFewerThanTwoPointsArrivesAtOnce)
{
    for (const std::vector<int>& path : {std::vector<int>{}, std::vector<int>{2}})
    {
        OstrelUnit& unit = walker(path);
        unit.update(kDt);
        EXPECT_EQ(unit.mInPlay, 0) << path.size();
    }
    // The count runs on over both passes, one arrival for the empty path and one for the single
    // point.
    EXPECT_EQ(mWorld.mArrivals, 2);
}

TEST_F(UnitWalkTest, OnlyWalkingAndBeamedUnitsMoveAndAHoldStopsThem)
{
    struct Case
    {
        const char* name;
        int state;
        float reduction;
        bool moves;
    };
    for (const Case& c : std::vector<Case>{{"walking", UnitView::kWalking, 0.0f, true},
                                           {"beamed", OstrelUnit::kBeamed, 0.0f, true},
                                           {"special", OstrelUnit::kSpecial, 0.0f, false},
                                           {"held", UnitView::kWalking, 30.0f, false},
                                           {"held beyond its speed", UnitView::kWalking, 45.0f,
                                            false}})
    {
        SCOPED_TRACE(c.name);
        OstrelUnit& unit = walker();
        // Half way leaves room: 30 frames add 15 px, so a mover ends near 0.575 and stays on this
        // link.
        unit.mLinkProgress = 0.5f;
        unit.mState = c.state;
        for (int i = 0; i < 30; ++i)
        {
            // Set again before each update, so the hold covers all 30 frames whatever an update
            // does to it. A reduction of 45 against speed 30 would leave -15, and must not carry
            // the unit forward.
            unit.mSpeedReduction = c.reduction;
            unit.update(kDt);
        }
        EXPECT_EQ(unit.mPathIndex, 0); // never pushed onto the next link
        EXPECT_EQ(unit.mLinkProgress > 0.5f, c.moves);
    }
}

TEST_F(UnitWalkTest, AStraightWalkerHeadsForTheGoalWhateverHoldsIt)
{
    mWorld.mProtos[1]->mStraight = true;
    mWorld.mHasGoal = true;
    mWorld.mGoal = {200, 100, 0};
    OstrelUnit& unit = walker({1, 3});
    // Neither value may count here: the hold alone would stop the unit at 30 - 30 = 0, and the
    // factor alone would take it 60 px in the second.
    unit.mSpeedReduction = 30.0f;
    unit.mSpeedFactor = 2.0f;
    step(unit, 60);
    const float along = std::hypot(unit.mPosition.x, unit.mPosition.y);
    EXPECT_NEAR(along, 30.0f, 1e-2f); // its own speed only
    EXPECT_NEAR(unit.mPosition.y / unit.mPosition.x, 0.5f, 1e-4f);
    EXPECT_FALSE(unit.mFacingLeft);
    EXPECT_EQ(mWorld.mArrivals, 0);
    // The goal is about 223.6 px from the start. With 30 px done and 50 to spare, some 144 px
    // remain, about 4.8 s, so six seconds are enough.
    step(unit, 60 * 6); // within 50 of the goal
    EXPECT_EQ(unit.mInPlay, 0);
    EXPECT_EQ(mWorld.mArrivals, 1);
    // A straight walker asks the world for no lane position, even with a route set.
    EXPECT_TRUE(mWorld.mLaneOffsets.empty());
}

} // namespace
