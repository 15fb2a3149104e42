#include "Src/ostrel/Combat/OstrelTower.h"

#include "Tests/Src/ostrel/Combat/TowerFixture.h"

namespace
{

class TowerDrawTest : public test::TowerFixture
{
protected:
    // The frame of the tower's queued copy: frame i of the test pictures
    // stands at x = i.
    int queuedFrame(OstrelTower& tower)
    {
        mWorld->mGround.mQueued.clear();
        tower.queueSprite(nullptr);
        if (mWorld->mGround.mQueued.size() != 1)
            return -1;
        return int(mWorld->mGround.mQueued[0]->mRect.x);
    }
};

TEST_F(TowerDrawTest, ARotatingTowerShowsTheColumnOfItsHeadingAndItsFiringFrames)
{
    ObjectProto& dart = addTower(10000, 200.0f, 5.0f, 2101);
    dart.mRotating = true;
    givePicture(dart, {{"", 128}, {"base_point", 1}});
    OstrelTower& tower = mWorld->placeTower(10000, mWorld->addSpot(100.0f, 200.0f));
    struct Case
    {
        float heading;
        int state;
        float time;
        int frame;
    };
    const Case cases[] = {
        {0.0f, OstrelTower::kIdle, 0.0f, 124},       // column 31
        {56.25f, OstrelTower::kIdle, 0.9f, 104},     // column 26, time only while firing
        {56.25f, OstrelTower::kFiring, 0.25f, 106},  // two frames into the shot
        {359.0f, OstrelTower::kFiring, 0.0f, 0},     // column 0
        {0.0f, OstrelTower::kFiring, 2.0f, 127},     // past the end: the last frame
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.heading);
        tower.mHeading = c.heading;
        tower.mState = c.state;
        tower.mAnimationTime = c.time;
        EXPECT_EQ(queuedFrame(tower), c.frame);
    }
    // The picture's base point lands on the spot; the depth is the spot's y.
    tower.mAlpha = 0.5f;
    queuedFrame(tower);
    const OstrelFrameEntry& queued = *mWorld->mGround.mQueued[0];
    EXPECT_FLOAT_EQ(queued.mTransform.GetTranslation()[0], 100.0f + 127.0f + 5.0f);
    EXPECT_FLOAT_EQ(queued.mTransform.GetTranslation()[1], 200.0f + 254.0f + 5.0f);
    EXPECT_FLOAT_EQ(queued.mDepth, 200.0f);
    EXPECT_FLOAT_EQ(queued.mColor.a, 0.5f);
    EXPECT_FALSE(queued.mOwnsImage);
}

TEST_F(TowerDrawTest, AFixedTowerShowsItsBlastWhileFiringAndItsIdleFramesOtherwise)
{
    ObjectProto& mortar = addTower(30000, 400.0f, 5.0f, 2003);
    givePicture(mortar, {{"idle", 4}, {"blast", 5}});
    OstrelTower& tower = mWorld->placeTower(30000, mWorld->addSpot(0.0f, 0.0f));
    struct Case
    {
        int state;
        float time;
        int frame;
    };
    const Case cases[] = {
        {OstrelTower::kFiring, 0.35f, 3},           // blast frame 3
        {OstrelTower::kFiring, 0.9f, 4},            // past the end: the last
        {OstrelTower::kWaitingForShell, 0.51f, 4},  // the last blast frame stays up
        {OstrelTower::kIdle, 0.25f, 2},             // idle frame 2
        {OstrelTower::kAiming, 0.45f, 0},           // past the idle frames: the first
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        tower.mState = c.state;
        tower.mAnimationTime = c.time;
        EXPECT_EQ(queuedFrame(tower), c.frame);
    }
}

TEST_F(TowerDrawTest, ARotatingTowerWithoutRootFramesIsNotDrawn)
{
    ObjectProto& dart = addTower(10000, 200.0f, 5.0f, 2101);
    dart.mRotating = true;
    givePicture(dart, {{"base_point", 1}});
    OstrelTower& tower = mWorld->placeTower(10000, mWorld->addSpot(0.0f, 0.0f));
    EXPECT_EQ(queuedFrame(tower), -1);
    EXPECT_EQ(queuedFrame(tower), -1);
    EXPECT_EQ(mLog.find(L"no root frames"), mLog.rfind(L"no root frames")); // logged once
    EXPECT_NE(mLog.find(L"no root frames"), std::wstring::npos);
}

} // namespace
