#include "Src/ostrel/Combat/CombatStep.h"

#include "Core/Base/Random.h"
#include "Core/Base/Singletone.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/FightWorld.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <tuple>

namespace
{

constexpr float kDt = 1.0f / 60.0f;

const char* const kWaves = R"(<waves timeout="2">
  <wave spawn="0" wipeAward="15">
    <unit id="1" upgrade="1" x="0"/><unit id="2" upgrade="1" x="45"/>
    <unit id="3" upgrade="1" x="90"/><unit id="4" upgrade="1" x="135"/>
    <unit id="1" upgrade="1" x="180"/><unit id="1" upgrade="1" x="225"/></wave>
  <wave spawn="1" timeout="1" linked="0">
    <unit id="1" upgrade="1" x="0"/><unit id="1" upgrade="1" x="90"/><unit id="6" upgrade="1" x="120"/></wave>
  <wave spawn="-1" timeout="3" wipeAward="25">
    <unit id="5" upgrade="1" x="0"/><unit id="1" upgrade="1" x="45"/><unit id="1" upgrade="1" x="90"/>
    <unit id="1" upgrade="1" x="135"/><unit id="7" upgrade="1" x="180"/></wave>
</waves>)";

struct Outcome
{
    int spawned, kills, leaks, lives, killRewards, wipeAwards, gems, victories;
    bool operator==(const Outcome&) const = default;
};

// Two spawn points, three waves (one linked), a healer, a carrier, a raiser,
// a summoner, an invisible and a flying unit, against a scripted tower: every
// half second it deals 12 to the first unit it can hit. Units that stand for
// 10 s are taken as having reached the goal.
Outcome fight(bool print)
{
    math::Random(2024);
    test::FightWorld world;
    world.addPoint(0, true);
    world.addPoint(1, true);
    world.addProto(1, 30.0f, 10.0f).mDropChance = 20;
    ObjectProto& healer = world.addProto(2, 40.0f, 15.0f);
    healer.mHealer = true;
    healer.mR = 200.0f;
    world.addProto(3, 60.0f, 20.0f).mCarrier = true;
    world.addProto(11, 10.0f, 2.0f);
    ObjectProto& raiser = world.addProto(4, 50.0f, 15.0f);
    raiser.mRaiseDead = true;
    raiser.mR = 300.0f;
    world.addProto(39, 20.0f, 1.0f);
    ObjectProto& shaman = world.addProto(5, 80.0f, 30.0f);
    shaman.mSummon = true;
    shaman.mAmmoId = 900;
    shaman.mCooldown = 2.0f;
    ObjectProto& portal = world.addProto(900, 1.0f, 0.0f);
    portal.mCooldown = 2.5f;
    portal.mSpeed = 1.0f;
    world.addProto(0, 10.0f, 1.0f);
    world.addProto(6, 25.0f, 12.0f).mInvisible = true;
    world.addProto(7, 35.0f, 14.0f).mAir = true;

    tinyxml2::XMLDocument document;
    EXPECT_EQ(document.Parse(kWaves), tinyxml2::XML_SUCCESS);
    EXPECT_TRUE(world.mWaves.loadWaves(document.RootElement()));

    int leaks = 0;
    float towerClock = 0.0f;
    for (int frame = 0; frame < 60 * 600 && world.mVictories == 0; ++frame)
    {
        towerClock += kDt;
        std::vector<OstrelUnit*> units = world.getUnits();
        if (towerClock >= 0.5f)
        {
            towerClock -= 0.5f;
            for (OstrelUnit* unit : units)
            {
                if (unit->mInPlay != 0 && unit->mHealth > 0.0f &&
                    unit->mState != UnitView::kDying && unit->mState != UnitView::kDead)
                {
                    unit->damage(12.0f);
                    break;
                }
            }
        }
        for (OstrelUnit* unit : units)
        {
            unit->mLinkTime += kDt; // its time on the map
            if (unit->mInPlay != 0 && unit->isLive() && unit->mLinkTime > 10.0f)
            {
                unit->mReachedGoal = true;
                unit->mInPlay = 0;
                world.mLives -= 1.0f;
                ++leaks;
            }
        }
        runCombatStep(world.mWaves, world.mMapModifiers, kDt);
    }

    // Every kill paid its cost plus the upgrade share; every wiped wave
    // paid its award once.
    int expectedRewards = 0;
    int expectedAwards = 0;
    for (const auto& wave : world.mWaves.getWaves())
    {
        for (const auto& entry : wave->mEntries)
        {
            if (entry->mState != WaveEntry::kKilled)
                continue;
            const float cost = world.findUnitProto(entry->mUnitId)->mCost;
            expectedRewards += int(cost + std::ceil(0.15f * cost));
        }
        if (wave->isWiped())
            expectedAwards += wave->mWipeAward;
    }
    EXPECT_EQ(world.mKillRewards, expectedRewards);
    EXPECT_EQ(world.mWipeAwards, expectedAwards);
    EXPECT_TRUE(world.mWaves.getUnits().empty());
    EXPECT_EQ(world.mForgotten, world.mSpawned);

    const Outcome outcome{world.mSpawned,     world.mKills,      leaks,       int(world.mLives),
                          world.mKillRewards, world.mWipeAwards, world.mGems, world.mVictories};
    if (print)
        std::printf("scripted fight: %d spawned, %d kills, %d leaks, %d lives, %d gold from kills, "
                    "%d from wipe awards, %d gems\n",
                    outcome.spawned, outcome.kills, outcome.leaks, outcome.lives,
                    outcome.killRewards, outcome.wipeAwards, outcome.gems);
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
    EXPECT_GT(outcome.spawned, 14); // passengers, the raised and the summoned join in
    EXPECT_GT(outcome.kills, 0);
    EXPECT_GT(outcome.leaks, 0);
    EXPECT_EQ(outcome.lives, 20 - outcome.leaks);
}

TEST_F(ScriptedFightTest, TheSameFightTwiceEndsTheSame)
{
    EXPECT_EQ(fight(false), fight(false));
}

} // namespace
