/*
 * Follows units from their prototype through damage and death to being raised or removed, and
 * covers their modifiers and hit box. Units come from a fake world that records sounds, rewards,
 * popups and spawns, and time passes through update, often in steps of a sixtieth of a second.
 * Damage just lowers the health; the next update notices it and starts the dying, so tests of a
 * death call both in that order. States are also set by hand to reach a situation directly. The
 * last test runs a modifier without a unit.
 */
#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/SpriteDescription.h"

#include "Core/Base/Random.h"
#include "Core/Base/Singletone.h"
#include "Src/ostrel/Combat/WaveManager.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/RecordingCombatTower.h"
#include "Tests/Src/ostrel/Fakes/RecordingHudPort.h"
#include "Tests/Src/ostrel/Fakes/RecordingUnitWorld.h"
#include "Tests/Src/ostrel/Fakes/RecordingWaveHint.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

constexpr float kDt = 1.0f / 60.0f;

class UnitTest : public testing::Test
{
protected:
    void SetUp() override
    {
        test::LogText::Capture(&mLog);
        math::Random(4321);
    }
    void TearDown() override
    {
        // Units are released before the pictures their prototypes point to, and the singletons go
        // last.
        mWorld.mUnits.clear();
        mPictures.clear();
        base::SingletoneBase::DestroyAll();
    }

    // A picture with the given frame counts per animation for the prototype.
    void givePicture(ObjectProto& proto, int walk, int death, int special)
    {
        // A second call for the same prototype swaps its picture. The old one stays in mPictures,
        // so pointers into it remain valid until TearDown.
        auto description = std::make_unique<SpriteDescription>(L"none");
        const std::pair<const char*, int> lists[] = {
            {"walk", walk}, {"death", death}, {"special", special}};
        for (const auto& [name, count] : lists)
        {
            // The lookup creates the list even for a count of 0, so such an animation exists but
            // is empty.
            auto& frames = description->mAnimations[name];
            for (int i = 0; i < count; ++i)
                frames.push_back(std::make_unique<OstrelFrameEntry>());
        }
        // The raw pointer stays good after the move below, since moving a unique_ptr leaves the
        // object where it is.
        proto.mDescription = description.get();
        mPictures.push_back(std::move(description));
    }
    void step(OstrelUnit& unit, int frames)
    {
        for (int i = 0; i < frames; ++i)
            unit.update(kDt);
    }

    std::wstring mLog; // first, so that it outlives the log
    test::DataRoot mData;
    std::vector<std::unique_ptr<SpriteDescription>> mPictures;
    test::RecordingUnitWorld mWorld;
};

TEST_F(UnitTest, TheTierSelectsItsRowOrFallsBack)
{
    ObjectProto& base = mWorld.addProto(5, 100.0f);
    // Rows 501 and 502 for levels 1 and 2, with 200 and 300 health.
    for (int level : {1, 2})
    {
        auto tier = std::make_unique<ObjectProto>();
        tier->mId = 500 + level;
        tier->mLevelId = level;
        tier->mHealth = 100.0f * float(level + 1);
        base.mTiers.push_back(std::move(tier));
    }
    mWorld.addProto(6, 70.0f); // no tier rows
    struct Case
    {
        int unit;
        int upgrade; // the entry's tier; the unit uses upgrade - 1
        int protoId;
    };
    // Upgrade 1 means level 0, the base row. Upgrades 0 and 9 give levels -1 and 8, which have no
    // row, and fall back to the last one, 502. Unit 6 has no rows at all and keeps its base.
    for (const Case& c : std::vector<Case>{
             {5, 1, 5}, {5, 2, 501}, {5, 3, 502}, {5, 0, 502}, {5, 9, 502}, {6, 4, 6}})
    {
        OstrelUnit& unit = mWorld.makeUnit(c.unit, c.upgrade);
        ASSERT_NE(unit.getProto(), nullptr);
        EXPECT_EQ(unit.getProto()->mId, c.protoId) << c.unit << " upgrade " << c.upgrade;
    }
    mWorld.mDifficultyBonus = 0.1f;
    // Level 1 has 200 health, and the bonus of 0.1 makes it 220; a new unit starts with the raised
    // maximum.
    EXPECT_FLOAT_EQ(mWorld.makeUnit(5, 2).getMaxHealth(), 220.0f);
    EXPECT_FLOAT_EQ(mWorld.makeUnit(5, 2).mHealth, 220.0f);
}

TEST_F(UnitTest, DamageHurtsHealsAndRevealsButNotTheDying)
{
    mWorld.addProto(4);
    OstrelUnit& unit = mWorld.makeUnit(4);
    unit.mInvisibilityTimer = 2.0f;
    unit.mAlphaTarget = 0.4f;
    // Negative damage heals and is not held to the starting health: 100 becomes 105.
    unit.damage(-5.0f); // a heal keeps it hidden
    EXPECT_FLOAT_EQ(unit.mHealth, 105.0f);
    EXPECT_FLOAT_EQ(unit.mInvisibilityTimer, 2.0f);
    unit.damage(30.0f);
    EXPECT_FLOAT_EQ(unit.mHealth, 75.0f);
    EXPECT_FLOAT_EQ(unit.mInvisibilityTimer, 0.0f);
    EXPECT_FLOAT_EQ(unit.mAlphaTarget, 1.0f);
    EXPECT_FLOAT_EQ(unit.mHealthBarTimer, 2.5f);
    // The heal plays the hit sound as well, hence two entries for two calls.
    EXPECT_EQ(mWorld.mSounds, (std::vector<std::wstring>{L"enemy4hit", L"enemy4hit"}));
    // Neither state may lose health again, or a kill could be counted twice.
    for (int state : {UnitView::kDying, UnitView::kDead})
    {
        unit.mState = state;
        unit.damage(30.0f);
        EXPECT_FLOAT_EQ(unit.mHealth, 75.0f);
    }
    EXPECT_EQ(mWorld.mSounds.size(), 2u);
}

TEST_F(UnitTest, TheKillRewardAddsTheGoldTowersShareAndTheUpgradeFactor)
{
    struct Case
    {
        const char* name;
        float towerX; // a gold tower of range 100 at (towerX, 0); the unit at (0, 0)
        int gold;
    };
    // The unit costs 10. A tower in reach adds half of that because its prototype's health of 50
    // stands for 0.5, and the factor of 0.15 adds 1.5, rounded up to 2. The range includes its
    // edge: 100 still counts, 100.5 does not.
    const std::vector<Case> cases = {
        {"no gold tower in reach", 100.5f, 12},       // 10 + 0 + ceil(1.5)
        {"one at the edge of its range", 100.0f, 17}, // 10 + int(5 + 0.5) + 2
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::RecordingCombatTower tower;
        tower.mProto.mGoldIncome = 3;
        tower.mProto.mHealth = 50.0f; // m = 0.5
        tower.mX = c.towerX;
        tower.mRange = 100.0f;
        // The world keeps a plain pointer to this local tower, so the list is emptied before the
        // loop body ends.
        mWorld.mTowers = {&tower};
        mWorld.mRewards.clear();
        mWorld.mPopups.clear();
        mWorld.mKillRewardFactor = 0.15f;
        mWorld.addProto(7).mCost = 10.0f;
        OstrelUnit& unit = mWorld.makeUnit(7);
        unit.mDrawPosition = {0.0f, 0.0f, 0.0f};
        // More than enough to kill, but the reward comes with the update that follows.
        unit.damage(1000.0f);
        unit.update(kDt);
        EXPECT_EQ(unit.mState, UnitView::kDying);
        ASSERT_EQ(mWorld.mRewards.size(), 1u);
        EXPECT_EQ(mWorld.mRewards[0].mGold, c.gold);
        // The reward appears 50 above the unit's draw position, which is at y = 0.
        EXPECT_FLOAT_EQ(mWorld.mRewards[0].mAt.y, -50.0f);
        EXPECT_EQ(mWorld.mPopups, std::vector<std::wstring>{L"4 + " + std::to_wstring(c.gold)});
        mWorld.mTowers.clear();
    }
    EXPECT_EQ(mWorld.mSounds.back(), L"enemy7die");
}

TEST_F(UnitTest, AnExplosionHitsOnceAndSparesTheDying)
{
    ObjectProto& bomber = mWorld.addProto(8);
    bomber.mExplodeStr = 40.0f;
    bomber.mExplodeRadius = 60.0f;
    bomber.mCarrier = true;
    mWorld.addProto(1);
    OstrelUnit& self = mWorld.makeUnit(8);
    OstrelUnit& near = mWorld.makeUnit(1);
    OstrelUnit& dying = mWorld.makeUnit(1);
    OstrelUnit& far = mWorld.makeUnit(1);
    near.mPosition = {60.0f, 0.0f, 0.0f}; // at the radius: hit
    dying.mPosition = {10.0f, 0.0f, 0.0f};
    dying.mState = UnitView::kDying;
    far.mPosition = {61.0f, 0.0f, 0.0f};
    self.damage(500.0f);
    // Further updates after the death would repeat an explosion that is not limited to once: 100 -
    // 40 = 60, a second blast would leave 20.
    step(self, 5);
    EXPECT_FLOAT_EQ(near.mHealth, 60.0f);
    EXPECT_FLOAT_EQ(dying.mHealth, 100.0f);
    EXPECT_FLOAT_EQ(far.mHealth, 100.0f);
    EXPECT_EQ(mWorld.mEffects, std::vector<std::wstring>{L"mg_00"});
    EXPECT_EQ(mWorld.mCarried, std::vector<int>{3});
    // The bomber alone is paid for; the unit it hit survived.
    EXPECT_EQ(mWorld.mRewards.size(), 1u);
}

TEST_F(UnitTest, DeathPlaysItsFramesThenFadesAndLeavesPlay)
{
    ObjectProto& proto = mWorld.addProto(2);
    proto.mFps = 0.0f; // reads as 10 and is logged once
    givePicture(proto, 4, 5, 0);
    OstrelUnit& unit = mWorld.makeUnit(2);
    // A second unit of the same prototype, to show that the message about the fps is not repeated.
    mWorld.makeUnit(2);
    const size_t first = mLog.find(L"Unit 2 has no positive fps");
    EXPECT_NE(first, std::wstring::npos) << mLog;
    EXPECT_EQ(mLog.find(L"Unit 2", first + 1), std::wstring::npos) << mLog;
    // Fully visible and not fading, so any fade measured later comes from the death.
    unit.mFade = 1.0f;
    unit.mFadeSpeed = 0.0f;
    unit.damage(1000.0f);
    unit.update(kDt); // dies
    // Together with the update above these are 30, exactly half a second, and the unit is still
    // dying. Two more carry it past the end whatever the rounding.
    step(unit, 29);
    EXPECT_EQ(unit.mState, UnitView::kDying); // 5 frames at 10 fps: 0.5 s
    step(unit, 2);
    EXPECT_EQ(unit.mState, UnitView::kDead);
    // Frame 4 of 0 to 4 begins at 0.4 s, so the body keeps its last frame while it fades.
    EXPECT_NEAR(unit.mAnimationTime, 0.4f + kDt, 1e-4f); // on its last frame
    EXPECT_EQ(unit.mInPlay, 1);
    // 1.5 / 60 = 0.025 per update, so a full fade is used up after 40.
    step(unit, 38); // fades at 1.5 per second: 40 frames in all
    EXPECT_EQ(unit.mInPlay, 1);
    EXPECT_GT(unit.mFade, 0.0f);
    step(unit, 2);
    EXPECT_EQ(unit.mInPlay, 0);
}

TEST_F(UnitTest, ASpecialAnimationWithoutFramesEndsAtOnce)
{
    ObjectProto& proto = mWorld.addProto(3);
    givePicture(proto, 4, 0, 0);
    OstrelUnit& unit = mWorld.makeUnit(3);
    unit.mState = OstrelUnit::kSpecial;
    // With no frame to wait for, one update leads back to walking; otherwise the unit would be
    // stuck in the special state.
    unit.update(kDt);
    EXPECT_EQ(unit.mState, UnitView::kWalking);

    // The unit reads its picture through the prototype, so the new one counts at once. Three
    // frames last 0.3 s, 18 updates: 17 are too few, 19 enough.
    givePicture(proto, 4, 0, 3); // three frames at 10 fps
    unit.mState = OstrelUnit::kSpecial;
    unit.mAnimationTime = 0.0f;
    step(unit, 17);
    EXPECT_EQ(unit.mState, OstrelUnit::kSpecial);
    step(unit, 2);
    EXPECT_EQ(unit.mState, UnitView::kWalking);
}

TEST_F(UnitTest, ARaiserNearbyRaisesTheDeadOnceAndOnlyWhileAlive)
{
    ObjectProto& raiserProto = mWorld.addProto(20);
    raiserProto.mRaiseDead = true;
    raiserProto.mR = 200.0f; // reaches 100
    mWorld.addProto(1);
    // The kind of unit that the dead rise as.
    mWorld.addProto(39);
    OstrelUnit& raiser = mWorld.makeUnit(20);
    raiser.mPosition = {99.0f, 0.0f, 0.0f};

    struct Case
    {
        const char* name;
        int raiserState;
        float raiserHealth;
        float deadX;
        bool raised;
    };
    // The raiser stands at 99. A body at 0 is 99 away and in reach of 100; one at -2 is 101 away.
    // A raiser must be neither dead nor at 0 health, but being beamed does not stop it.
    const std::vector<Case> cases = {
        {"a walking raiser in reach", UnitView::kWalking, 100.0f, 0.0f, true},
        {"out of reach (r is a diameter)", UnitView::kWalking, 100.0f, -2.0f, false},
        {"a fading raiser", UnitView::kDead, 100.0f, 0.0f, false},
        {"a raiser at 0 health", UnitView::kWalking, 0.0f, 0.0f, false},
        {"a beamed raiser", OstrelUnit::kBeamed, 100.0f, 0.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since a successful raising switches the raiser to its
        // special state.
        raiser.mState = c.raiserState;
        raiser.mHealth = c.raiserHealth;
        OstrelUnit& dead = mWorld.makeUnit(1);
        dead.mPosition = {c.deadX, 0.0f, 0.0f};
        dead.mPath = {0, 4, 6};
        // Index 1 of the path is point 4, and that is where the risen unit is expected to start.
        dead.mPathIndex = 1;
        // Counted after the dead unit was made, so a difference can come from the raising alone.
        const size_t before = mWorld.mUnits.size();
        dead.raiseDead();
        ASSERT_EQ(mWorld.mUnits.size(), before + (c.raised ? 1 : 0));
        if (!c.raised)
            continue;
        OstrelUnit& risen = *mWorld.mUnits.back();
        EXPECT_EQ(risen.mEntry->mUnitId, 39);
        EXPECT_TRUE(risen.mEntry->mAddedAtRunTime);
        EXPECT_FLOAT_EQ(risen.mEntry->mX, -1.0f);
        EXPECT_EQ(risen.mState, OstrelUnit::kSpecial);
        // It goes on along the same way as the one that died.
        EXPECT_EQ(risen.mPath, dead.mPath);
        EXPECT_EQ(mWorld.mSpawnPoints.back(), 4);
        EXPECT_EQ(raiser.mState, OstrelUnit::kSpecial);
        // The risen one is never raised again.
        const size_t count = mWorld.mUnits.size();
        risen.raiseDead();
        EXPECT_EQ(mWorld.mUnits.size(), count);
    }
}

TEST_F(UnitTest, OneNonInnateModifierPerSource)
{
    mWorld.addProto(1);
    OstrelUnit& unit = mWorld.makeUnit(1);
    test::RecordingCombatTower towerA;
    test::RecordingCombatTower towerB;
    // These three are just asked about and stay outside the unit's list; what is added below are
    // separate objects, because the unit takes them over.
    OstrelModifier fromA("health", 0.5f, 2.0f, &towerA);
    OstrelModifier fromB("health", 0.5f, 2.0f, &towerB);
    OstrelModifier innate("", 0.0f, -1.0f, nullptr);
    innate.mInnate = true;
    EXPECT_TRUE(unit.canAddModifier(fromA)); // an empty list
    auto held = std::make_unique<OstrelModifier>("", 0.0f, -1.0f, nullptr);
    held->mInnate = true;
    unit.addModifier(std::move(held));
    EXPECT_TRUE(unit.canAddModifier(innate)); // an innate one never blocks
    unit.addModifier(std::make_unique<OstrelModifier>("health", 0.5f, 2.0f, &towerA));
    EXPECT_FALSE(unit.canAddModifier(fromA));
    // Same kind and strength, but another tower: the source decides, not the effect.
    EXPECT_TRUE(unit.canAddModifier(fromB));
    unit.removeModifiersFrom(&towerA);
    EXPECT_TRUE(unit.canAddModifier(fromA));
    // The innate modifier is left, since it has no source and removal by tower passes it by.
    EXPECT_EQ(unit.mModifiers.size(), 1u);
}

TEST_F(UnitTest, TheHitBoxIsTheDrawnFrameAndNothingBeforeTheFirstDraw)
{
    ObjectProto& proto = mWorld.addProto(9);
    givePicture(proto, 2, 0, 0);
    auto root = std::make_unique<OstrelFrameEntry>();
    // Frames are placed relative to the bottom centre of this box, (50, 100).
    root->mRect = {0.0f, 0.0f, 100.0f, 100.0f};
    mPictures.back()->mAnimations[""].push_back(std::move(root));
    OstrelFrameEntry& frame = *mPictures.back()->mAnimations["walk"][0];
    frame.mRect = {10.0f, 20.0f, 40.0f, 60.0f};

    test::RecordingWaveWorld waveWorld;
    test::RecordingHudPort hud;
    test::RecordingWaveHint hint;
    test::RecordingTutorialSink tutorial;
    WaveManager manager(waveWorld, hud, hint, tutorial);
    WaveEntry entry(&mWorld.mWave);
    entry.mUnitId = 9;
    entry.mTier = 1;
    // The manager owns the unit from here on and returns it by its base type; the cast is valid
    // because an OstrelUnit was passed in.
    auto* unit =
        static_cast<OstrelUnit*>(manager.addUnit(std::make_unique<OstrelUnit>(entry, mWorld)));
    unit->mDrawPosition = {200.0f, 300.0f, 0.0f};
    EXPECT_EQ(manager.findUnitAt(180.0f, 250.0f), nullptr); // never drawn

    // The root's bottom centre stands on (200, 300): the frame's centre is
    // 20 left of it (mirrored: right) and 50 above, its box 40 x 60.
    unit->mCurrentFrame = &frame;
    struct Case
    {
        float x, y;
        bool facingLeft;
        bool hit;
    };
    // The centre is 200 + 10 + 20 - 50 = 180 and 300 + 20 + 30 - 100 = 250, the box 160 to 200 by
    // 220 to 280. Its edges count: (200, 280) hits, 201 or 281 misses. Mirrored, it covers 200 to
    // 240, so 220 hits and 180 does not.
    for (const Case& c : std::vector<Case>{{180, 250, false, true},
                                           {200, 280, false, true},
                                           {201, 250, false, false},
                                           {180, 281, false, false},
                                           {220, 250, true, true},
                                           {180, 250, true, false}})
    {
        unit->mFacingLeft = c.facingLeft;
        EXPECT_EQ(manager.findUnitAt(c.x, c.y) == unit, c.hit) << c.x << "," << c.y;
    }
}

// Counts its ticks and the dt each received.
class CountingModifier : public OstrelModifier
{
public:
    using OstrelModifier::OstrelModifier;
    // Keeps the dt it is handed, so a test can tell one step from a whole accumulated period.
    void tick(OstrelUnit*, float dt) override { mTicks.push_back(dt); }
    std::vector<float> mTicks;
};

TEST_F(UnitTest, AModifierTicksAfterItsPeriodAndEndsAfterItsDuration)
{
    // Binary-exact steps, so that "equal" is really equal.
    CountingModifier dot("health", 0.5f, 3.0f, nullptr);
    // Seven steps of 0.125 add up to exactly this, and a tick needs more than the period.
    dot.mPeriod = 0.875f;
    const float dt = 0.125f;
    for (int i = 0; i < 7; ++i)
        dot.update(nullptr, dt);
    EXPECT_TRUE(dot.mTicks.empty()); // the period accumulated: not above it
    dot.update(nullptr, dt);
    ASSERT_EQ(dot.mTicks.size(), 1u); // the first update beyond it
    // The tick gets the dt of the last update, not the 1.0 that has gathered.
    EXPECT_FLOAT_EQ(dot.mTicks[0], dt);
    // The accumulator starts again from 0; the 0.125 beyond the period is not carried over.
    EXPECT_FLOAT_EQ(dot.mAccumulator, 0.0f);

    CountingModifier timed("", 0.0f, 3.0f, nullptr);
    for (int i = 0; i < 12; ++i)
        timed.update(nullptr, 0.25f); // exactly 3.0
    // At exactly 3.0 the duration is not yet exceeded, so the modifier is still active.
    EXPECT_TRUE(timed.mActive);
    EXPECT_EQ(timed.mTicks.size(), 12u); // period -1: every update
    // This update goes past the duration: it still ticks, the thirteenth time, and then switches
    // the modifier off.
    timed.update(nullptr, 0.25f);
    EXPECT_FALSE(timed.mActive);
    timed.update(nullptr, 0.25f);
    EXPECT_EQ(timed.mTicks.size(), 13u); // nothing while inactive
}

} // namespace
