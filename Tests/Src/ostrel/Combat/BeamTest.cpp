/*
 * Checks the beam that a tower holds on a unit: how it is cut into segments, how it follows its
 * target and when it goes away. The first tests drive an OstrelBeamParticle directly. The later
 * ones fire a tower, which puts the beam into the world's particle list and keeps just a handle to
 * it in mBeam. Letting go and deleting are separate steps: the tower gives up its handle, and the
 * list removes the beam in a later update.
 */
#include "Src/ostrel/Combat/OstrelParticle.h"

#include "Core/Render/ParticleEmitter.h"
#include "Src/ostrel/Combat/BulletManager.h"
#include "Src/ostrel/Combat/HoldAndTeleport.h"
#include "Src/ostrel/Combat/OstrelTower.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/ParticleList.h"
#include "Tests/Src/ostrel/Combat/TowerFixture.h"

namespace
{

constexpr int kRift = 40200;
constexpr int kGrunt = 1;
constexpr int kFireOnly = 2;

class BeamTest : public test::TowerFixture
{
protected:
    void SetUp() override
    {
        TowerFixture::SetUp();
        ObjectProto& rift = addTower(kRift, 400.0f, 5.0f, 2101);
        // A speed of -1 gives a shot without flight: the tests below read the damage straight
        // after fire(), with no bullet update between.
        rift.mSpeed = -1.0f;
        rift.mTeleportEnemy = true;
        addAmmo(2101, 20.0f);
        addUnitProto(kGrunt, 100.0f);
        addUnitProto(kFireOnly, 100.0f).mFireDmgOnly = true;
    }
    OstrelTower& rift() { return mWorld->placeTower(kRift, mWorld->addSpot(0.0f, 0.0f)); }
    // The tower beams the unit now.
    void beam(OstrelTower& tower, OstrelUnit& unit)
    {
        tower.mTarget = &unit;
        tower.fire();
    }
    OstrelBeamParticle* heldBeam(const OstrelTower& tower) const
    {
        // The list owns the beam, so it is looked up by handle; mBeam is 0 when the tower holds
        // none.
        return mWorld->mParticles.findBeam(tower.mBeam);
    }
};

TEST_F(BeamTest, ABeamOf95HasFourSegmentsTheLastEndingOnTheTarget)
{
    OstrelUnit& unit = mWorld->makeUnit(kGrunt, 0.0f, 95.0f);
    OstrelBeamParticle beam(0.0f, 0.0f, unit, "t_line");
    ASSERT_EQ(beam.mEmitters.size(), 4u);
    // Segments are 30 long, so 95 needs four. A fourth one starting at 90 would run past the
    // target, so it starts at 95 - 30 = 65 and overlaps the third.
    const float offsets[] = {0.0f, 30.0f, 60.0f, 65.0f};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(beam.segmentOffset(i), offsets[i]);
    EXPECT_TRUE(beam.isPlaying());
    // Straight down the screen: heading 0.
    EXPECT_NEAR(beam.mTransform.GetAngle(), 0.0f, 1e-5f);
    beam.update(0.05f);
    // Growth runs at 10 per second and stops at 1: 0.05 s gives 0.5, and the next 0.1 s would
    // otherwise give 1.5.
    EXPECT_FLOAT_EQ(beam.mGrow, 0.5f);
    beam.update(0.1f);
    EXPECT_FLOAT_EQ(beam.mGrow, 1.0f);
}

TEST_F(BeamTest, ABeamGivesUpOneSegmentPerUpdateAsItsTargetComesCloser)
{
    OstrelUnit& unit = mWorld->makeUnit(kGrunt, 95.0f, 0.0f);
    OstrelBeamParticle beam(0.0f, 0.0f, unit, "t_line");
    // Two segments of 30 cover a distance of 35, but the beam drops just one per update: from 4 to
    // 3, then 2, where it stays.
    test::TowerFightWorld::place(unit, 35.0f, 0.0f);
    std::vector<size_t> counts;
    for (int i = 0; i < 3; ++i)
    {
        beam.update(test::kTowerDt);
        counts.push_back(beam.mEmitters.size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{3, 2, 2}));
    test::TowerFightWorld::place(unit, 100.0f, 0.0f);
    beam.update(test::kTowerDt);
    EXPECT_EQ(beam.mEmitters.size(), 4u); // grows back at once
}

TEST_F(BeamTest, AnUnknownEffectGivesAnEmptyBeamThatIsNeverKept)
{
    OstrelUnit& unit = mWorld->makeUnit(kGrunt, 95.0f, 0.0f);
    auto beam = std::make_unique<OstrelBeamParticle>(0.0f, 0.0f, unit, "no_such_effect");
    EXPECT_TRUE(beam->mEmitters.empty());
    EXPECT_FALSE(beam->isPlaying());
    beam->update(test::kTowerDt);
    EXPECT_TRUE(beam->mEmitters.empty());
    const int handle = mWorld->mParticles.add(std::move(beam));
    mWorld->mParticles.update(test::kTowerDt);
    EXPECT_EQ(mWorld->mParticles.find(handle), nullptr);
}

TEST_F(BeamTest, TheTeleportBeamHoldsOnlyAUnitTheTeleportTakes)
{
    OstrelTower& tower = rift();
    OstrelUnit& immune = mWorld->makeUnit(kFireOnly, 100.0f, 0.0f);
    // Ammunition 2101 does nothing to a fire-only unit, so no teleport is attached and it walks
    // on, yet the tower still shows its beam.
    beam(tower, immune);
    EXPECT_TRUE(immune.mModifiers.empty());
    EXPECT_EQ(immune.mState, UnitView::kWalking);
    EXPECT_NE(heldBeam(tower), nullptr);

    OstrelTower& other = mWorld->placeTower(kRift, mWorld->addSpot(0.0f, 50.0f));
    OstrelUnit& unit = mWorld->makeUnit(kGrunt, 100.0f, 50.0f);
    beam(other, unit);
    ASSERT_EQ(unit.mModifiers.size(), 1u);
    EXPECT_NE(dynamic_cast<HoldAndTeleport*>(unit.mModifiers[0].get()), nullptr);
    EXPECT_EQ(unit.mState, OstrelUnit::kBeamed);
    EXPECT_FLOAT_EQ(unit.mHealth, 95.0f);
}

TEST_F(BeamTest, TheTowerLetsItsBeamGoWhenItsTargetGoesOrItIsUpgradedOrSold)
{
    struct Case
    {
        const char* name;
        void (*act)(test::TowerFightWorld&, OstrelTower&, OstrelUnit&);
    };
    const Case cases[] = {
        {"target cleared", [](test::TowerFightWorld&, OstrelTower& tower, OstrelUnit&)
         { tower.clearTarget(); }},
        {"upgraded",
         [](test::TowerFightWorld& world, OstrelTower& tower, OstrelUnit&)
         {
             world.mMoney = 100;
             tower.upgrade(1, 10.0f);
         }},
        {"sold",
         [](test::TowerFightWorld& world, OstrelTower& tower, OstrelUnit&)
         {
             // The effects are released while the tower is still alive, and the bullets forget it
             // before it is erased; after the erase the reference is dangling.
             tower.releaseEffects();
             world.mBullets.removeTower(tower, world.getUnits());
             std::erase_if(world.mTowers, [&tower](const auto& t) { return t.get() == &tower; });
         }},
        {"target killed",
         [](test::TowerFightWorld&, OstrelTower&, OstrelUnit& unit)
         {
             // Nothing is called on the tower here: it has to find out for itself during step()
             // that its target is gone.
             unit.mHealth = 0.0f;
             unit.mInPlay = 0;
         }},
    };
    // Added once to the shared prototype, so that the "upgraded" case has a tier of level 1 to go
    // to.
    auto tier = std::make_unique<ObjectProto>();
    tier->mLevelId = 1;
    tier->mId = kRift + 1;
    mWorld->mProtos[kRift]->mTiers.push_back(std::move(tier));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mWorld->mTowers.clear();
        mWorld->mParticles.clear();
        mWorld->mWaves.deleteUnits();
        OstrelTower& tower = rift();
        OstrelUnit& unit = mWorld->makeUnit(kGrunt, 0.0f, 95.0f);
        beam(tower, unit);
        const OstrelBeamParticle* held = heldBeam(tower);
        ASSERT_NE(held, nullptr);
        for (int i = 0; i < 3; ++i)
            mWorld->step(test::kTowerDt);
        ASSERT_EQ(heldBeam(tower), held); // still up before anything happens
        c.act(*mWorld, tower, unit);
        // The beam finishes and is deleted by the list; nothing refers to it
        // or to a unit that left play afterwards.
        for (int i = 0; i < 60; ++i)
            mWorld->step(test::kTowerDt);
        EXPECT_EQ(mWorld->mParticles.size(), 0u);

        for (const auto& remaining : mWorld->mTowers)
            EXPECT_EQ(remaining->mBeam, 0);
    }
}

} // namespace
