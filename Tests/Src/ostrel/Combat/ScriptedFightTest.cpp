/*
 * Plays the shared fight level with simple scripted towers and a burning patch of road, so that
 * units and waves are tested without the real tower code. Each frame the towers deal their damage
 * first and runCombatStep() then moves the world on. Afterwards fight() works out the expected
 * rewards and awards from the wave entries themselves and compares them with the world's tallies.
 * The tests then look at the outcome as a whole and at its repeatability.
 */
#include "Src/ostrel/Combat/CombatStep.h"

#include "Core/Base/Random.h"
#include "Core/Base/Singletone.h"
#include "Src/ostrel/Combat/UnitModifiers.h"
#include "Src/ostrel/Map/MapMath.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/FightWorld.h"
#include "Tests/Src/ostrel/Fakes/RecordingCombatTower.h"
#include "Tests/Src/ostrel/Combat/FightLevel.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <set>

namespace
{

constexpr float kDt = 1.0f / 60.0f;

// A tower of the script: every interval it deals its damage to the nearest
// unit in range that it can see.
class ScriptedTower : public test::RecordingCombatTower
{
public:
    ScriptedTower(float x, float y, float range, float damage, float interval)
        : mDamage(damage), mInterval(interval)
    {
        // Written into the base's own fields, so that code which sees only the base finds the
        // tower's place and range there.
        mX = x;
        mY = y;
        mRange = range;
    }

    void fire(const std::vector<OstrelUnit*>& units, float dt)
    {
        mClock += dt;
        if (mClock < mInterval)
            return;
        // Only the interval is taken off, so the remainder counts toward the next shot and the
        // average rate holds: at 0.5 s that is a shot about every 30 frames. The shot is used up
        // even when nothing is in range.
        mClock -= mInterval;
        OstrelUnit* nearest = nullptr;
        // Starting from the range does both jobs: units beyond it never pass, and each hit narrows
        // the search. With <= a unit exactly at the range counts, and of two equally near the
        // later one is taken.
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

// The fight of the waves above against three scripted towers and a burning
// patch of road, at a fixed frame time until the level is won or lost.
Outcome fight(bool print)
{
    // Has to come before the world is built, or the second of two fights would carry on the first
    // one's random sequence.
    math::Random(2024);
    test::FightWorld world;
    test::addFightUnits(world);
    world.loadMap(test::kFightPoints, test::kFightLinks);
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
    EXPECT_EQ(document.Parse(test::kFightWaves), tinyxml2::XML_SUCCESS);
    EXPECT_TRUE(world.mWaves.loadWaves(document.RootElement()));

    // At most 36000 frames, or 600 s of play, so a fight that never ends fails the checks below
    // instead of hanging.
    for (int frame = 0; frame < 60 * 600 && world.mVictories == 0 && world.mLives > 0.0f; ++frame)
    {
        // The units are fetched anew for each tower, and fire() skips those an earlier tower has
        // just killed, so no shot is wasted on them.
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
            // Noted before the state is looked at, so a kind that only leaked is counted as well.
            kinds.insert(entry->mUnitId);
            if (entry->mState != WaveEntry::kKilled)
                continue;
            ++killedEntries;
            const float cost = world.findUnitProto(entry->mUnitId)->mCost;
            // Rounded for each kill and not on the sum: a cost of 10 pays 10 + ceil(1.5) = 12.
            expectedRewards += int(cost + std::ceil(0.15f * cost));
        }
        // An award goes by the wave, however many entries it had.
        if (wave->isWiped())
            expectedAwards += wave->mWipeAward;
    }
    EXPECT_EQ(world.mKills, killedEntries);
    EXPECT_EQ(world.mKillRewards, expectedRewards);
    EXPECT_EQ(world.mWipeAwards, expectedAwards);
    // A kill gives one gem at most.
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
    // One victory also means that the fight did not end by running out of lives or frames.
    EXPECT_EQ(outcome.victories, 1);
    EXPECT_EQ(outcome.kills + outcome.leaks, outcome.spawned);
    // The lower limits keep the sums from passing on an empty or one-sided fight.
    EXPECT_GT(outcome.spawned, 20);
    EXPECT_GT(outcome.kills, 0);
    EXPECT_GT(outcome.leaks, 0);
    EXPECT_GT(outcome.gems, 0);
    EXPECT_EQ(outcome.lives, 20 - outcome.leaks);
}

TEST_F(ScriptedFightTest, TheSameFightTwiceEndsTheSame)
{
    // C++ leaves open which call runs first; it makes no difference, as each builds its own world
    // and restarts the random sequence.
    EXPECT_EQ(fight(false), fight(false));
}

} // namespace
