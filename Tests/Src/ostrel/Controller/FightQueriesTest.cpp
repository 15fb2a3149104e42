#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/OstrelWaves.h"
#include "Src/ostrel/Combat/WaveManager.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Src/ostrel/Tables/ObjectProto.h"
#include "Tests/Src/ostrel/Fakes/LevelWorld.h"
#include "Tests/Src/ostrel/Fakes/RecordingCombat.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

constexpr int kFootman = 1;
constexpr int kJammer = 16; // blocks towers within half its "r" of 150
constexpr int kHexer = 17;  // debuffs towers within half its "r" of 220

// The controller's queries over the fight's own units on the first level of
// the generated data set: units join and leave the lists the towers search,
// and their prototypes follow their tier and the tables' reload.
class FightQueriesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!mWorld.CopyGeneratedData())
        {
            GTEST_SKIP() << "no generated data root";
        }
        mMap = &mWorld.StartFight();
        mMap->mResourcesLoaded = true;
        mMap->startLevel();
        ASSERT_EQ(mMap->getScreenState(), kStatePlaying);
        mTower.mX = 500.0f;
        mTower.mY = 400.0f;
    }

    // Tier 1 is the base prototype, 2 its first tier row.
    OstrelUnit* Spawn(int unitId, int tier = 1)
    {
        OstrelWaveProto& wave = *mWorld.Waves().getWaves().front();
        WaveEntry& entry = *wave.addRuntimeEntry();
        entry.mUnitId = unitId;
        entry.mTier = tier;
        entry.mX = -1.0f;
        return mMap->spawnUnit(entry, mMap->mPoints->findSpawnPoint()->mId);
    }

    bool Listed(const OstrelUnit* unit) const
    {
        const auto units = mMap->getUnits();
        return std::find(units.begin(), units.end(), unit) != units.end();
    }

    test::LevelWorld mWorld;
    OstrelMap* mMap = nullptr;
    test::FakeTower mTower;
};

TEST_F(FightQueriesTest, BlockersAndDebuffersHoldTowersToTheEdgeOfTheirReach)
{
    const struct
    {
        int mUnit;
        float mDistance;
        bool mBlocked;
        bool mDebuffed;
    } cases[] = {
        {kJammer, 75.0f, true, false},   {kJammer, 75.5f, false, false},
        {kHexer, 110.0f, false, true},   {kHexer, 110.5f, false, false},
        {kFootman, 1.0f, false, false},
    };
    for (const auto& test : cases)
    {
        OstrelUnit* unit = Spawn(test.mUnit);
        ASSERT_NE(unit, nullptr);
        unit->mDrawPosition = {mTower.mX, mTower.mY - test.mDistance, 0.0f};
        EXPECT_EQ(mMap->isTowerBlocked(mTower), test.mBlocked) << test.mUnit << " " << test.mDistance;
        EXPECT_EQ(mMap->isTowerDebuffed(mTower), test.mDebuffed)
            << test.mUnit << " " << test.mDistance;
        // Out of play, the unit leaves the lists at the wave manager's next
        // step and holds nothing any more.
        unit->mInPlay = 0;
        mWorld.Waves().update(0.0f);
        EXPECT_FALSE(mMap->isTowerBlocked(mTower));
        EXPECT_FALSE(mMap->isTowerDebuffed(mTower));
    }
}

TEST_F(FightQueriesTest, NewUnitsAreSearchedAtOnceAndGoneOnesNoMore)
{
    OstrelUnit* first = Spawn(kFootman);
    EXPECT_TRUE(Listed(first));
    OstrelUnit* second = Spawn(kFootman);
    EXPECT_TRUE(Listed(first));
    EXPECT_TRUE(Listed(second));
    first->mInPlay = 0;
    mWorld.Waves().update(0.0f);
    EXPECT_FALSE(Listed(first));
    EXPECT_TRUE(Listed(second));
}

TEST_F(FightQueriesTest, AUnitsPrototypeFollowsItsTierAndTheTablesReload)
{
    OstrelUnit* unit = Spawn(kFootman);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->getProto()->mId, kFootman);
    unit->mTier = 1;
    EXPECT_EQ(unit->getProto()->mLevelId, 1);
    EXPECT_EQ(unit->getBaseProto()->mId, kFootman);
    mWorld.Tables().load();
    EXPECT_EQ(unit->getBaseProto(), mWorld.Tables().findProto(kFootman));
    EXPECT_EQ(unit->getProto()->mLevelId, 1);
    unit->mTier = 0;
    EXPECT_EQ(unit->getProto(), mWorld.Tables().findProto(kFootman));
}

} // namespace
