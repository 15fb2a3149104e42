/*
 * Gives tower commands through the CombatPort interface of the wave manager and checks the tower
 * list, the bullets and the range marks that result. The fixture provides one tower row with its
 * ammunition row, and tower() puts such a tower on a new spot.
 */
#include "Src/ostrel/Combat/BulletManager.h"
#include "Src/ostrel/Combat/OstrelBullet.h"
#include "Src/ostrel/Combat/OstrelTower.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/WaveManager.h"
#include "Tests/Src/ostrel/Combat/TowerFixture.h"

namespace
{

constexpr int kTower = 20000;
constexpr int kAmmo = 2001;
constexpr int kGrunt = 1;

// The tower commands the map gives through the wave manager.
class TowerCommandsTest : public test::TowerFixture
{
protected:
    void SetUp() override
    {
        TowerFixture::SetUp();
        // By the fixture's rule of r / 2 this tower reaches 200.
        addTower(kTower, 400.0f, 10.0f, kAmmo).mAimed = true;
        addAmmo(kAmmo, 100.0f);
        addUnitProto(kGrunt, 100.0f);
    }
    OstrelTower& tower(float x) { return mWorld->placeTower(kTower, mWorld->addSpot(x, 0.0f)); }
    CombatPort& combat() { return mWorld->mWaves; }
};

TEST_F(TowerCommandsTest, ASoldTowerTakesItsShotsAlongAndLeavesTheList)
{
    OstrelTower& kept = tower(0.0f);
    OstrelTower& sold = tower(100.0f);
    OstrelUnit& unit = mWorld->makeUnit(kGrunt, 150.0f, 0.0f);
    // Target and shot are set by hand, so each tower has exactly one bullet in flight without
    // stepping the world.
    for (OstrelTower* shooter : {&kept, &sold})
    {
        shooter->mTarget = &unit;
        shooter->fire();
    }
    ASSERT_EQ(mWorld->mBullets.getBullets().size(), 2u);
    EXPECT_EQ(combat().getTowers().size(), 2u);

    // Selling is these three calls in this order; the checks below look at their joint result.
    combat().removeTower(sold);
    combat().releaseHold(sold);
    combat().deleteTower(sold);

    EXPECT_EQ(combat().getTowers(), std::vector<TowerView*>{&kept});
    ASSERT_EQ(mWorld->mBullets.getBullets().size(), 1u);
    // The surviving bullet must belong to the kept tower, as a count alone would not show whose
    // shot went.
    EXPECT_EQ(mWorld->mBullets.getBullets()[0]->mTower, &kept);
    // A tower the list does not hold changes nothing.
    combat().deleteTower(sold);
    EXPECT_EQ(combat().getTowers().size(), 1u);
}

TEST_F(TowerCommandsTest, TheRangeMarksAreTheTowersRanges)
{
    OstrelTower& placed = tower(40.0f);
    const std::vector<RangeMark> marks = combat().getRangeMarks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_FLOAT_EQ(marks[0].mX, placed.getX());
    // A reach of 200 makes a mark 400 wide.
    EXPECT_FLOAT_EQ(marks[0].mDiameter, 2.0f * placed.getRange());
}

} // namespace
