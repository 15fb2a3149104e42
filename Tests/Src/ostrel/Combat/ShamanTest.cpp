/*
 * Checks how a shaman opens a portal and what the portal then does. ShamanModifier runs on the
 * unit and, when its time comes, adds a portal to the world's map modifiers; from there the portal
 * lives on its own, summons units and ends its looping effect when it is destroyed. The tests step
 * the two by hand and read the recording world.
 */
#include "Src/ostrel/Combat/ShamanModifiers.h"

#include "Core/Base/Random.h"
#include "Core/Base/Singletone.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/RecordingUnitWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

class ShamanTest : public testing::Test
{
protected:
    void SetUp() override
    {
        test::LogText::Capture(&mLog);
        math::Random(5);
        ObjectProto& shaman = mWorld.addProto(12);
        // Links the shaman to its portal: the ammo id names the prototype that sets the portal's
        // life, rate and effect.
        shaman.mAmmoId = 900;
        ObjectProto& portal = mWorld.addProto(900);
        portal.mCooldown = 3.0f; // the portal's life
        portal.mSpeed = 1.0f;    // one unit a second
        portal.mOnFire = "portal_fire";
        // The kind the portal summons; it needs a prototype of its own.
        mWorld.addProto(0);
    }
    void TearDown() override
    {
        // Portals and units go while the singletons still exist, since the world itself outlives
        // TearDown.
        mWorld.mMapModifiers.clear();
        mWorld.mUnits.clear();
        base::SingletoneBase::DestroyAll();
    }

    std::wstring mLog;
    test::DataRoot mData;
    test::RecordingUnitWorld mWorld;
};

TEST_F(ShamanTest, OnlyAWalkingShamanOpensAPortal)
{
    struct Case
    {
        const char* name;
        int state;
        float health;
        float reduction;
        bool opens;
    };
    // The held case differs only in its speed reduction and the last one only in its health, so
    // the walking state alone does not open a portal.
    const std::vector<Case> cases = {
        {"walking", UnitView::kWalking, 100.0f, 0.0f, true},
        {"held", UnitView::kWalking, 100.0f, 5.0f, false},
        {"dying", UnitView::kDying, 0.0f, 0.0f, false},
        {"dead", UnitView::kDead, 0.0f, 0.0f, false},
        {"killed this frame", UnitView::kWalking, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mWorld.mMapModifiers.clear();
        OstrelUnit& shaman = mWorld.makeUnit(12);
        shaman.mState = c.state;
        shaman.mHealth = c.health;
        shaman.mSpeedReduction = c.reduction;
        ShamanModifier summon(1.0f);
        EXPECT_TRUE(summon.mInnate);
        EXPECT_FLOAT_EQ(summon.mPeriod, 1.0f); // stretched by the spawner, not again here
        summon.update(&shaman, 2.5f);
        // The step of 2.5 s covers more than two periods, yet only one portal opens.
        EXPECT_EQ(mWorld.mMapModifiers.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(shaman.mState == OstrelUnit::kSpecial, c.opens);
    }
}

TEST_F(ShamanTest, AMissingOrStillPortalPrototypeOpensNothing)
{
    OstrelUnit& shaman = mWorld.makeUnit(12);
    ShamanModifier summon(1.0f);
    // The speed is a rate of units per second, so at 0 no unit would ever be due. This half has to
    // run before the prototype is erased.
    mWorld.mProtos[900]->mSpeed = 0.0f;
    summon.update(&shaman, 2.5f);
    mWorld.mProtos.erase(900);
    summon.update(&shaman, 2.5f);
    EXPECT_TRUE(mWorld.mMapModifiers.empty());
    EXPECT_EQ(shaman.mState, UnitView::kWalking);
    // One mention is enough here, so this does not tell which of the two refusals was logged.
    EXPECT_NE(mLog.find(L"portal 900"), std::wstring::npos) << mLog;
}

TEST_F(ShamanTest, ThePortalSummonsOnTheShamansLaneAndClosesItsEffect)
{
    OstrelUnit& shaman = mWorld.makeUnit(12);
    shaman.mPath = {3, 8, 9};
    shaman.mPathIndex = 1;
    shaman.mLinkProgress = 0.25f;
    shaman.mPosition = {40.0f, 60.0f, 0.0f};
    shaman.mEntry->mY = -95.0f;
    ShamanModifier summon(1.0f);
    summon.update(&shaman, 2.5f);
    ASSERT_EQ(mWorld.mMapModifiers.size(), 1u);
    OstrelModifier& portal = *mWorld.mMapModifiers[0];
    EXPECT_EQ(mWorld.mEffects, std::vector<std::wstring>{L"portal_fire looping"});
    // The count toward the next unit starts again from zero after each one: 0.75, 1.5 (a unit),
    // 0.75, 1.5 (a unit). A map modifier has no unit of its own, hence the null.
    for (int i = 0; i < 4; ++i)
        portal.update(nullptr, 0.75f); // ticks past each second: at 1.5 and 3.0
    EXPECT_TRUE(portal.mActive);       // 3.0 s of life: not yet beyond
    portal.update(nullptr, 0.75f);
    EXPECT_FALSE(portal.mActive);
    ASSERT_EQ(mWorld.mUnits.size(), 3u);
    // Index 0 is the shaman itself; the two summoned units follow it.
    for (size_t i = 1; i < 3; ++i)
    {
        const OstrelUnit& unit = *mWorld.mUnits[i];
        EXPECT_EQ(unit.mEntry->mUnitId, 0);
        EXPECT_TRUE(unit.mEntry->mAddedAtRunTime);
        EXPECT_FLOAT_EQ(unit.mEntry->mY, -95.0f);
        EXPECT_EQ(unit.mTier, 0);
        EXPECT_EQ(unit.mPath, shaman.mPath);
        EXPECT_FLOAT_EQ(unit.mLinkProgress, 0.25f);
        EXPECT_FLOAT_EQ(unit.mPosition.x, 40.0f);
    }
    // Point 8 is the shaman's path at index 1, the start of the link it stands on.
    EXPECT_EQ(mWorld.mSpawnPoints, (std::vector<int>{8, 8}));
    // Destroying the portal is what finishes its effect, not running out of time. The portal
    // reference is dead after this, so it comes last.
    mWorld.mMapModifiers.clear();
    EXPECT_EQ(mWorld.mFinished, std::vector<int>{1});
}

} // namespace
