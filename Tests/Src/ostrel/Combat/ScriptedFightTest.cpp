#include "Src/ostrel/Combat/CombatStep.h"

#include "Core/Base/Random.h"
#include "Core/Base/Singletone.h"
#include "Src/ostrel/Combat/UnitModifiers.h"
#include "Src/ostrel/Map/MapMath.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/FightWorld.h"
#include "Tests/Src/ostrel/Fakes/RecordingCombatTower.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <set>

namespace
{

constexpr float kDt = 1.0f / 60.0f;

// Two spawn points whose roads meet at a raised bridge before the goal.
const char* const kPoints = R"(<points>
  <point id="0" x="0" y="100" spawn="1"/><point id="1" x="0" y="420" spawn="1"/>
  <point id="2" x="300" y="100"/><point id="3" x="300" y="420"/>
  <point id="4" x="520" y="260" upper="1"/><point id="9" x="820" y="260" goal="1"/>
</points>)";
const char* const kLinks = R"(<links>
  <link sid="0" eid="2" anchor_x="150" anchor_y="60"/><link sid="1" eid="3" anchor_x="150" anchor_y="460"/>
  <link sid="2" eid="4" anchor_x="420" anchor_y="140"/><link sid="3" eid="4" anchor_x="420" anchor_y="380"/>
  <link sid="4" eid="9" anchor_x="670" anchor_y="230"/>
</links>)";

// Units: 1 grunt, 2 healer, 13 carrier (of 11), 4 raiser (of 39), 5 shaman
// (portal 900, summoning 0), 6 invisible, 38 a straight flyer.
const char* const kWaves = R"(<waves timeout="2">
  <wave spawn="0" wipeAward="15">
    <unit id="1" upgrade="1" x="0" y="-65"/><unit id="2" upgrade="1" x="45" y="0"/>
    <unit id="13" upgrade="1" x="90" y="-130"/><unit id="1" upgrade="1" x="135" y="-65"/>
    <unit id="4" upgrade="1" x="180" y="-100"/><unit id="1" upgrade="1" x="225" y="-30"/>
    <unit id="1" upgrade="1" x="270" y="-65"/></wave>
  <wave spawn="1" timeout="3" wipeAward="25">
    <unit id="5" upgrade="1" x="0" y="-65"/><unit id="1" upgrade="1" x="45" y="0"/>
    <unit id="38" upgrade="1" x="90" y="-65"/><unit id="1" upgrade="1" x="135" y="-130"/>
    <unit id="6" upgrade="1" x="180" y="-65"/><unit id="1" upgrade="1" x="225" y="-65"/>
    <unit id="2" upgrade="1" x="270" y="-65"/></wave>
  <wave spawn="1" timeout="1" linked="0" wipeAward="10">
    <unit id="1" upgrade="1" x="0" y="-65"/><unit id="6" upgrade="1" x="60" y="-130"/>
    <unit id="1" upgrade="1" x="120" y="0"/><unit id="38" upgrade="1" x="180" y="-65"/>
    <unit id="1" upgrade="1" x="240" y="-65"/><unit id="1" upgrade="1" x="300" y="-65"/></wave>
</waves>)";

// A tower of the script: every interval it deals its damage to the nearest
// unit in range that it can see.
class ScriptedTower : public test::RecordingCombatTower
{
public:
    ScriptedTower(float x, float y, float range, float damage, float interval)
        : mDamage(damage), mInterval(interval)
    {
        mX = x;
        mY = y;
        mRange = range;
    }

    void fire(const std::vector<OstrelUnit*>& units, float dt)
    {
        mClock += dt;
        if (mClock < mInterval)
            return;
        mClock -= mInterval;
        OstrelUnit* nearest = nullptr;
        float best = mRange;
        for (OstrelUnit* unit : units)
        {
            const float distance = distanceBetween(unit->mPosition, {mX, mY, 0.0f});
            if (unit->isLive() && unit->mInvisibilityTimer <= 0.0f && distance <= best)
            {
                nearest = unit;
                best = distance;
            }
        }
        if (nearest != nullptr)
            nearest->damage(mDamage);
    }

private:
    float mDamage;
    float mInterval;
    float mClock = 0.0f;
};

struct Outcome
{
    int spawned, kills, leaks, lives, killRewards, wipeAwards, gems, victories;
    bool operator==(const Outcome&) const = default;
};

void addUnits(test::FightWorld& world)
{
    world.addProto(1, 40.0f, 10.0f).mDropChance = 25;
    ObjectProto& healer = world.addProto(2, 50.0f, 15.0f);
    healer.mHealer = true;
    healer.mR = 240.0f;
    healer.mCooldown = 1.5f;
    world.addProto(13, 90.0f, 20.0f).mCarrier = true;
    world.addProto(11, 15.0f, 2.0f).mSpeed = 45.0f;
    ObjectProto& raiser = world.addProto(4, 70.0f, 15.0f);
    raiser.mRaiseDead = true;
    raiser.mR = 400.0f;
    world.addProto(39, 25.0f, 1.0f);
    ObjectProto& shaman = world.addProto(5, 110.0f, 30.0f);
    shaman.mSummon = true;
    shaman.mAmmoId = 900;
    shaman.mCooldown = 4.0f;
    shaman.mSpeed = 24.0f;
    ObjectProto& portal = world.addProto(900, 1.0f, 0.0f);
    portal.mCooldown = 2.5f;
    portal.mSpeed = 1.0f;
    world.addProto(0, 12.0f, 1.0f).mDropChance = 40;
    ObjectProto& hidden = world.addProto(6, 35.0f, 12.0f);
    hidden.mInvisible = true;
    hidden.mHealth = 20.0f;
    hidden.mCooldown = 0.5f;
    ObjectProto& flyer = world.addProto(38, 45.0f, 14.0f);
    flyer.mAir = true;
    flyer.mStraight = true;
    flyer.mSpeed = 40.0f;
}

// The fight of the waves above against three scripted towers and a burning
// patch of road, at a fixed frame time until the level is won or lost.
Outcome fight(bool print)
{
    math::Random(2024);
    test::FightWorld world;
    addUnits(world);
    world.loadMap(kPoints, kLinks);
    ScriptedTower towers[] = {{150.0f, 170.0f, 160.0f, 10.0f, 0.5f},
                              {150.0f, 350.0f, 160.0f, 10.0f, 0.5f},
                              {520.0f, 180.0f, 150.0f, 14.0f, 1.0f},
                              {700.0f, 320.0f, 120.0f, 6.0f, 0.4f}};
    for (ScriptedTower& tower : towers)
        world.addTower(tower);
    world.addMapModifier(
        std::make_unique<FireSplashModifier>(world, 150.0f, 430.0f, 140.0f, 6.0f, 90.0f, 1.0f,
                                             nullptr));

    tinyxml2::XMLDocument document;
    EXPECT_EQ(document.Parse(kWaves), tinyxml2::XML_SUCCESS);
    EXPECT_TRUE(world.mWaves.loadWaves(document.RootElement()));

    for (int frame = 0; frame < 60 * 600 && world.mVictories == 0 && world.mLives > 0.0f; ++frame)
    {
        for (ScriptedTower& tower : towers)
            tower.fire(world.getUnits(), kDt);
        runCombatStep(world.mWaves, world.mMapModifiers, kDt);
    }

    // Every kill paid its cost plus the upgrade share (no gold towers);
    // every wiped wave paid its award once.
    int expectedRewards = 0;
    int expectedAwards = 0;
    int killedEntries = 0;
    std::set<int> kinds;
    for (const auto& wave : world.mWaves.getWaves())
    {
        for (const auto& entry : wave->mEntries)
        {
            kinds.insert(entry->mUnitId);
            if (entry->mState != WaveEntry::kKilled)
                continue;
            ++killedEntries;
            const float cost = world.findUnitProto(entry->mUnitId)->mCost;
            expectedRewards += int(cost + std::ceil(0.15f * cost));
        }
        if (wave->isWiped())
            expectedAwards += wave->mWipeAward;
    }
    EXPECT_EQ(world.mKills, killedEntries);
    EXPECT_EQ(world.mKillRewards, expectedRewards);
    EXPECT_EQ(world.mWipeAwards, expectedAwards);
    EXPECT_LE(world.mGems, world.mKills);
    EXPECT_TRUE(world.mWaves.getUnitList().empty());
    EXPECT_EQ(world.mForgotten, world.mSpawned);
    // Passengers, the raised and the summoned joined in.
    for (int kind : {11, 39, 0})
        EXPECT_EQ(kinds.count(kind), 1u) << "unit " << kind;

    const Outcome outcome{world.mSpawned,     world.mKills,      world.mLeaks, int(world.mLives),
                          world.mKillRewards, world.mWipeAwards, world.mGems,  world.mVictories};
    if (print)
        std::printf("scripted fight: %d spawned, %d kills, %d leaks, %d lives, %d money "
                    "(%d from kills, %d from wipe awards), %d gems\n",
                    outcome.spawned, outcome.kills, outcome.leaks, outcome.lives,
                    outcome.killRewards + outcome.wipeAwards, outcome.killRewards,
                    outcome.wipeAwards, outcome.gems);
    return outcome;
}

class ScriptedFightTest : public testing::Test
{
protected:
    void SetUp() override { test::LogText::Capture(&mLog); }
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    std::wstring mLog;
    test::DataRoot mData;
};

TEST_F(ScriptedFightTest, EveryEnemyIsKilledOrLeaksAndTheLevelEndsOnce)
{
    const Outcome outcome = fight(true);
    EXPECT_EQ(outcome.victories, 1);
    EXPECT_EQ(outcome.kills + outcome.leaks, outcome.spawned);
    EXPECT_GT(outcome.spawned, 20);
    EXPECT_GT(outcome.kills, 0);
    EXPECT_GT(outcome.leaks, 0);
    EXPECT_GT(outcome.gems, 0);
    EXPECT_EQ(outcome.lives, 20 - outcome.leaks);
}

TEST_F(ScriptedFightTest, TheSameFightTwiceEndsTheSame)
{
    EXPECT_EQ(fight(false), fight(false));
}

} // namespace
