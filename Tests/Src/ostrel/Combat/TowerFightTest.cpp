/*
 * Plays a whole small level twice and compares the results, so that a change in the rules or a
 * hidden dependence on earlier state shows up. fight() builds a new world, fills it with
 * prototypes and towers, loads the waves and runs frames until victory or a frame limit. In a
 * frame the units walk first, then the world steps, then spells and the upgrade come when the game
 * clock reaches their time. The Outcome it returns is checked for bookkeeping and for equality
 * between the two runs.
 */
#include "Src/ostrel/Combat/OstrelSpell.h"
#include "Src/ostrel/Combat/OstrelTower.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Tests/Src/ostrel/Combat/TowerFixture.h"

#include <tinyxml2.h>

#include <cstdio>

namespace
{

// Two waves of six units make the 12 that kills and leaks must add up to: seven of unit 1, two of
// unit 2 and three of unit 3.
const char* const kWaves = R"(<waves timeout="2">
  <wave spawn="0" wipeAward="15">
    <unit id="1" upgrade="1" x="0"/><unit id="1" upgrade="1" x="30"/>
    <unit id="2" upgrade="1" x="60"/><unit id="3" upgrade="1" x="90"/>
    <unit id="1" upgrade="1" x="120"/><unit id="1" upgrade="1" x="150"/></wave>
  <wave spawn="0" timeout="3" wipeAward="25">
    <unit id="3" upgrade="1" x="0"/><unit id="1" upgrade="1" x="20"/><unit id="2" upgrade="1" x="40"/>
    <unit id="1" upgrade="1" x="60"/><unit id="3" upgrade="1" x="80"/><unit id="1" upgrade="1" x="100"/></wave>
</waves>)";

constexpr float kLaneLength = 750.0f;

// The fields are all ints and fight() fills them by position, so a new or moved field must be
// changed in both places or values swap silently. The defaulted comparison covers each field,
// which makes the repeat check strict.
struct Outcome
{
    int kills, leaks, lives, money, killRewards, income, spent, gems, victories, left;
    bool operator==(const Outcome&) const = default;
};

// Towers of every kind beside one lane, two waves of grunts, flyers and
// stone brutes walking it at game speed 2, a fire spell at 6 s and a poison
// spell at 14 s, and one upgrade bought at 10 s. Units walk their lane by
// the distance they have covered, so a teleport sends them back to its
// start; those reaching its end leak a life.
class TowerFightTest : public test::TowerFixture
{
protected:
    void addPrototypes()
    {
        ObjectProto& dart = addTower(10000, 300.0f, 6.0f, 2101); // fast single shots
        dart.mAimed = true;
        dart.mCooldown = 0.4f;
        auto tier = std::make_unique<ObjectProto>();
        // Copied after the dart's aim and cooldown are set, so the tier inherits them and differs
        // in id, level and strength, 9 instead of 6.
        tier->copyFrom(dart);
        tier->mId = 10001;
        tier->mLevelId = 1;
        tier->mStrength = 9.0f;
        dart.mTiers.push_back(std::move(tier));
        addTower(20000, 300.0f, 8.0f, 2001).mSplash = true;           // straight bursts
        ObjectProto& mortar = addTower(30000, 400.0f, 14.0f, 2003); // lobbed
        mortar.mAimed = true;
        mortar.mSpeed = 40.0f;
        mortar.mCooldown = 2.0f;
        ObjectProto& venom = addTower(10100, 300.0f, 2.0f, 2102);
        venom.mDot = true;
        venom.mAimed = true;
        ObjectProto& skewer = addTower(10200, 300.0f, 2.0f, 2103);
        skewer.mStun = true;
        skewer.mSpeed = -1.0f;
        ObjectProto& totem = addTower(40000, 300.0f, -1.0f, 0);
        totem.mBoostTower = true;
        // For a boosting tower this is a percentage, so towers near it gain a quarter.
        totem.mSpeed = 25.0f;
        ObjectProto& treasury = addTower(40100, 300.0f, -1.0f, 0);
        treasury.mGoldIncome = 4;
        treasury.mCooldown = 5.0f;
        treasury.mHealth = 10.0f; // a tenth more for kills in its range
        ObjectProto& rift = addTower(40200, 300.0f, 1.0f, 2104);
        rift.mSpeed = -1.0f;
        rift.mTeleportEnemy = true;
        rift.mCooldown = 20.0f;
        for (int id : {2001, 2002, 2003, 2101, 2102, 2103, 2104})
            addAmmo(id, 80.0f).mOnAmmo = "trail";
        ObjectProto& fire = mWorld->addProto(3000);
        fire.mFireSplash = true;
        fire.mR = 200.0f;
        fire.mStrength = 4.0f;
        fire.mSpeed = 3.0f;
        ObjectProto& poison = mWorld->addProto(3002);
        poison.mDot = true;
        poison.mR = 200.0f;
        poison.mStrength = 3.0f;
        poison.mSpeed = 4.0f;

        ObjectProto& grunt = addUnitProto(1, 60.0f);
        grunt.mCost = 10.0f;
        grunt.mDropChance = 30;
        ObjectProto& flyer = addUnitProto(2, 40.0f);
        flyer.mAir = true;
        flyer.mCost = 15.0f;
        ObjectProto& brute = addUnitProto(3, 900.0f);
        brute.mStone = true;
        brute.mCost = 30.0f;
        brute.mSpeed = 45.0f;
    }
    void placeTowers()
    {
        const std::pair<int, float> towers[] = {{10000, 150.0f}, {20000, 250.0f}, {40000, 300.0f},
                                                {30000, 350.0f}, {40100, 400.0f}, {10100, 450.0f},
                                                {10200, 550.0f}, {40200, 650.0f}};
        // Ids 20000 and 40000 divide evenly and stand at y 60, the other six at -60. The totem at
        // (300, 60) with a reach of 150 thus covers 20000, 50 away, and 30000, 130 away, but not
        // 10000, 192 away.
        for (const auto& [id, x] : towers)
            mWorld->placeTower(id, mWorld->addSpot(x, id % 20000 == 0 ? 60.0f : -60.0f));
    }
    void walk(float dt)
    {
        for (OstrelUnit* unit : mWorld->getUnits())
        {
            // A unit out of play is skipped, which also keeps one that has leaked from costing a
            // second life.
            if (unit->mInPlay == 0 || unit->mState != UnitView::kWalking)
                continue;
            // The clamp at 0 makes a slowdown larger than the base speed stop the unit instead of
            // walking it backwards.
            unit->mLinkProgress += std::max(0.0f, unit->getBaseSpeed() - unit->mSpeedReduction) * dt;
            test::TowerFightWorld::place(*unit, unit->mLinkProgress, unit->mEntry->mY);
            if (unit->mLinkProgress >= kLaneLength)
            {
                unit->mReachedGoal = true;
                unit->mInPlay = 0;
                mWorld->mLives -= 1.0f;
            }
        }
    }
    Outcome fight(bool print)
    {
        mWorld = std::make_unique<test::TowerFightWorld>();
        // Seeding again before the level is set up gives both runs the same random numbers;
        // without it the second would continue where the first stopped.
        math::Random(2024);
        addPrototypes();
        placeTowers();
        mWorld->mMoney = 100;
        mWorld->mGameSpeed = 2.0f;
        tinyxml2::XMLDocument document;
        document.Parse(kWaves);
        EXPECT_TRUE(mWorld->mWaves.loadWaves(document.RootElement()));
        // Read after the waves are loaded, so the balance below covers only what the fight itself
        // moves.
        const int startMoney = mWorld->mMoney;
        int leaks = 0;
        float clock = 0.0f;
        bool firstSpell = false, secondSpell = false, upgraded = false;
        // The limit of 5400 frames is 90 s of frame time, or 180 s on the game clock at speed 2.
        // It ends a level that never reaches victory, which the test then reports.
        for (int frame = 0; frame < 60 * 90 && mWorld->mVictories == 0; ++frame)
        {
            // Leaks are counted from the lives lost in walk() alone. A life lost in step() would
            // break the check that lives equal 20 minus leaks.
            const float lives = mWorld->mLives;
            walk(test::kTowerDt * mWorld->mGameSpeed);
            leaks += int(lives - mWorld->mLives);
            mWorld->step(test::kTowerDt);
            clock += test::kTowerDt * mWorld->mGameSpeed;
            // The clock gains 1/30 s a frame, so this falls near frame 180, the upgrade near 300
            // and the second spell near 420. The flags keep each to one use.
            if (!firstSpell && clock >= 6.0f)
                castSpell(*mWorld, 3000, 200.0f, 0.0f), firstSpell = true;
            if (!secondSpell && clock >= 14.0f)
                castSpell(*mWorld, 3002, 500.0f, 0.0f), secondSpell = true;
            if (!upgraded && clock >= 10.0f)
            {
                for (const auto& tower : mWorld->mTowers)
                    if (tower->getTierProto()->mId == 10000)
                        tower->upgrade(1, 40.0f);
                upgraded = true;
            }
        }
        const Outcome outcome{mWorld->mKills,
                              leaks,
                              int(mWorld->mLives),
                              mWorld->mMoney,
                              mWorld->mKillRewards,
                              mWorld->mIncome,
                              mWorld->mSpent,
                              mWorld->mGems,
                              mWorld->mVictories,
                              int(mWorld->getUnits().size())};
        // Each coin must be accounted for: starting money plus rewards and income, less what was
        // spent.
        EXPECT_EQ(outcome.money, startMoney + outcome.killRewards + outcome.income - outcome.spent);
        if (print)
            std::printf("tower fight: %d kills, %d leaks, %d lives, money %d (kills %d, waves and "
                        "income %d, spent %d), %d gems, %d victory\n",
                        outcome.kills, outcome.leaks, outcome.lives, outcome.money,
                        outcome.killRewards, outcome.income, outcome.spent, outcome.gems,
                        outcome.victories);
        return outcome;
    }
};

TEST_F(TowerFightTest, EveryKindOfTowerAndTwoSpellsPlayARepeatableLevel)
{
    const Outcome first = fight(true);
    EXPECT_EQ(first.victories, 1);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.kills + first.leaks, 12);
    EXPECT_GT(first.kills, 6);
    EXPECT_EQ(first.lives, 20 - first.leaks);
    EXPECT_EQ(first.spent, 40);
    // Wipe awards only for waves without leaks, on top of gold income.
    EXPECT_GE(first.income, 4);
    // The kill rewards pay at least the units' costs of the kills.
    EXPECT_GE(first.killRewards, first.kills * 10);
    // A second run in the same process must match in each field, so nothing may carry over from
    // the first.
    EXPECT_EQ(fight(false), first);
}

} // namespace
