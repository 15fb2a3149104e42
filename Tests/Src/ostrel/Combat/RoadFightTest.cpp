/*
 * Plays a whole level with real towers, bullets and spells on a real road, then checks that the
 * books balance and that a second run ends the same. RoadTowerWorld joins the unit side, taken
 * from FightWorld, to the tower side, for which it keeps the wallet and the object lists.
 * addTowers() registers the prototypes and places the towers, and fight() loads the waves, steps
 * the world and casts spells and buys an upgrade at set game times. Its Outcome holds plain
 * numbers, so two fights can be compared after their worlds are gone.
 */
#include "Src/ostrel/Combat/BulletManager.h"
#include "Src/ostrel/Combat/CombatStep.h"
#include "Src/ostrel/Combat/OstrelSpell.h"
#include "Src/ostrel/Combat/OstrelTower.h"
#include "Src/ostrel/Combat/ParticleList.h"
#include "Src/ostrel/Content/SpriteList.h"
#include "Src/ostrel/Map/BuildSpot.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Ports/TowerWorld.h"
#include "Tests/Src/ostrel/Combat/FightLevel.h"
#include "Tests/Src/ostrel/Combat/TowerFixture.h"
#include "Tests/Src/ostrel/Fakes/RecordingFrameQueue.h"

#include <tinyxml2.h>

#include <cstdio>
#include <tuple>

namespace
{

constexpr float kDt = 1.0f / 60.0f;

// The fight world on its real road, with real towers: the units' side is
// the road's, the towers' side keeps the wallet and the lists the towers,
// bullets and spells use.
class RoadTowerWorld : public test::FightWorld, public TowerWorld
{
public:
    // The wave manager gets the addresses of this object's lists, so the world must stay where it
    // was built and not be moved or copied.
    RoadTowerWorld() { mWaves.setTowerLists(this, &mTowerList, &mBullets, &mParticles); }
    ~RoadTowerWorld() override
    {
        // Empties the lists while the whole world still stands, bullets before the towers. Left to
        // the members' own destructors the order would be the reverse of their declaration, with
        // the sprites first.
        mBullets.clear();
        mParticles.clear();
        mTowerList.clear();
        mSprites.clear();
    }

    void placeTower(int id, float x, float y)
    {
        tinyxml2::XMLDocument document;
        // The entry refers to the spot by raw pointer, so mSpots and mEntries keep both for the
        // life of the world. The vectors may grow, as only the owning pointers move and not the
        // objects.
        mSpots.push_back(std::make_unique<BuildSpot>(document.NewElement("spot")));
        auto entry = std::make_unique<SpotEntry>();
        // A square of 40 by 40 with (x, y) at its centre.
        entry->mRect = {x - 20.0f, y - 20.0f, 40.0f, 40.0f};
        entry->mSpot = mSpots.back().get();
        CombatPort& combat = mWaves;
        // The id must have been registered, as the lookup is dereferenced unchecked. The cast
        // relies on the wave manager creating OstrelTower objects.
        auto* tower = static_cast<OstrelTower*>(combat.placeTower(*findUnitProto(id), *entry));
        mEntries.push_back(std::move(entry));
        // A second, non-owning list: the one that FightWorld::getTowers() works from.
        mTowers.push_back(tower);
    }
    void step(float dt)
    {
        // Towers that ask for the frame time get it unscaled, while the step itself runs on scaled
        // time: at speed 2 a frame of 1/60 s moves the fight by 1/30 s.
        mFrameTime = dt;
        runCombatStep(CombatStepParts{mWaves, mMapModifiers, &mTowerList, &mBullets, &mParticles},
                      dt * mGameSpeed);
        mSprites.update(dt * mGameSpeed);
    }

    // UnitWorld: the road's.
    const ObjectProto* findUnitProto(int id) const override { return FightWorld::findUnitProto(id); }
    float getDifficultyBonus() const override { return 0.0f; }
    float getKillRewardFactor() const override { return FightWorld::getKillRewardFactor(); }
    void addKillReward(int gold, const math::Point3& at) override
    {
        // FightWorld keeps the running total and mMoney the balance. Both have to be updated,
        // because fight() checks one against the other.
        FightWorld::addKillReward(gold, at);
        mMoney += gold;
    }
    void addPopup(float, float, int, const std::wstring&) override {}
    void startWorldEffect(const std::wstring&, float, float) override {}
    int startLoopingWorldEffect(const std::wstring&, float, float) override { return 0; }
    void finishWorldEffect(int) override {}
    void setWorldEffectSpeed(int, float) override {}
    // The plain prototype speed, with no upgrade applied; the id must be a registered one.
    float getUpgradedSpeed(int id) const override { return findUnitProto(id)->mSpeed; }
    void addMapModifier(std::unique_ptr<OstrelModifier> modifier) override
    {
        FightWorld::addMapModifier(std::move(modifier));
    }
    void playSound(const std::wstring&) override {}
    void addSpriteEffect(const std::wstring&, float, float, const FollowTarget*) override {}
    bool findPointPosition(int id, math::Point3& out) const override
    {
        return FightWorld::findPointPosition(id, out);
    }
    float getLinkLength(int from, int to) const override
    {
        return FightWorld::getLinkLength(from, to);
    }
    std::vector<PathSample*> findLanePath(int from, int to, int offset) override
    {
        return FightWorld::findLanePath(from, to, offset);
    }
    bool findGoalPoint(math::Point3& out) const override { return FightWorld::findGoalPoint(out); }
    void onUnitReachedGoal(UnitView& unit) override { FightWorld::onUnitReachedGoal(unit); }
    void updateUpperLayer(UnitView& unit) const override { FightWorld::updateUpperLayer(unit); }
    std::vector<OstrelUnit*> getUnits() const override { return FightWorld::getUnits(); }
    std::vector<CombatTower*> getTowers() const override { return FightWorld::getTowers(); }
    void spawnCarriedUnits(OstrelUnit& carrier, int count) override
    {
        FightWorld::spawnCarriedUnits(carrier, count);
    }
    OstrelUnit* spawnUnit(WaveEntryView& entry, int pointId) override
    {
        return FightWorld::spawnUnit(entry, pointId);
    }
    // WaveWorld and the wallet: wipe awards and gold income.
    void addMoney(int amount) override
    {
        // Entered twice like a kill reward: once in the base's total, once in the wallet.
        FightWorld::addMoney(amount);
        mMoney += amount;
    }

    // TowerWorld
    int getMoney() const override { return mMoney; }
    int getGems() const override { return 0; }
    void spendMoney(int amount) override
    {
        // The balance has no lower limit here; a spender has to look at getMoney() first.
        mMoney -= amount;
        mSpent += amount;
    }
    bool isTowerBlocked(const TowerView&) const override { return false; }
    bool isTowerDebuffed(const TowerView&) const override { return false; }
    float getFrameTime() const override { return mFrameTime; }
    const UnitView* getSelectedUnit() const override { return nullptr; }
    // Reorders the owning list in place, so an index into it does not survive the call, though a
    // tower pointer does.
    void sortTowers() override { sortBoostTowersFirst(mTowerList); }
    BulletManager& getBullets() override { return mBullets; }
    ParticleList& getParticles() override { return mParticles; }
    SpriteList& getSpriteEffects() override { return mSprites; }
    // Effects and popups are the tower fixture's to check; here they go.
    void startOneShotEffect(const std::wstring&, float, float) override {}
    void startDirectedWorldEffect(const std::wstring&, float, float, float) override {}
    void startPacedWorldEffect(const std::wstring&, float, float, float) override {}
    void addTextPopup(float, float, const std::wstring&, float) override {}
    std::unique_ptr<ObjectProto> makeUpgradedProto(int id) const override
    {
        // The caller owns a fresh copy and may change it without touching the registered
        // prototype.
        auto copy = std::make_unique<ObjectProto>();
        copy->copyFrom(*findUnitProto(id));
        return copy;
    }
    void applyUpgrades(ObjectProto&) const override {}
    void setPendingUpgrade(OstrelTower*, int, float) override {}
    // Takes effect from the next step, as step() has read the speed before the towers could change
    // it, except for the sprites, which read it again.
    void setGameSpeed(float speed) override { mGameSpeed = speed; }
    void setScreenState(int) override {}
    HudPort& getHud() override { return mHud; }
    TutorialSink& getTutorial() override { return mTutorial; }
    FrameQueue& getGroundQueue() override { return mGround; }
    bool isDebugOverlayOn() const override { return false; }
    float getMapScale() const override { return 1.0f; }
    math::Point3 getMapOffset() const override { return {}; }
    render::Image* getStarImage(int) const override { return nullptr; }
    render::Image* getBoostMarkerImage() const override { return nullptr; }

    std::vector<std::unique_ptr<BuildSpot>> mSpots;
    std::vector<std::unique_ptr<SpotEntry>> mEntries;
    std::vector<std::unique_ptr<OstrelTower>> mTowerList;
    BulletManager mBullets;
    ParticleList mParticles;
    SpriteList mSprites;
    test::RecordingFrameQueue mGround;
    // The opening balance; the 200 in the check at the end of fight() must match it.
    int mMoney = 200;
    int mSpent = 0;
    float mFrameTime = 0.0f;
    float mGameSpeed = 2.0f;
};

struct Outcome
{
    int spawned, kills, leaks, lives, killRewards, wipeAwards, money, spent, gems;
    // Compares member by member, so a field added to Outcome joins the repeat check by itself.
    bool operator==(const Outcome&) const = default;
};

void addTowers(RoadTowerWorld& world)
{
    // Sets what the towers share. The reference returned points at the world's own prototype, so
    // flags set through it afterwards still count, provided that the tower has not been placed
    // yet.
    auto tower = [&world](int id, float r, float strength, float speed, int ammo) -> ObjectProto&
    {
        ObjectProto& proto = world.addProto(id, 0.0f, 0.0f);
        proto.mR = r;
        proto.mStrength = strength;
        proto.mSpeed = speed;
        proto.mCooldown = 0.8f;
        proto.mAmmoId = ammo;
        return proto;
    };
    ObjectProto& dart = tower(10000, 320.0f, 5.0f, 400.0f, 2101);
    dart.mAimed = true;
    dart.mAir = true;
    dart.mShowInvisible = true;
    // Copied after the flags are set, so that they are there to be taken over, and before the
    // push, so that the tier does not hold itself. Strength then goes from 5 to 8.
    auto tier = std::make_unique<ObjectProto>();
    tier->copyFrom(dart);
    tier->mId = 10001;
    tier->mLevelId = 1;
    tier->mStrength = 8.0f;
    dart.mTiers.push_back(std::move(tier));
    tower(20000, 300.0f, 7.0f, 250.0f, 2001).mSplash = true;
    tower(30000, 360.0f, 12.0f, 40.0f, 2003).mAimed = true;
    ObjectProto& venom = tower(10100, 300.0f, 2.0f, 400.0f, 2102);
    venom.mDot = true;
    venom.mAimed = true;
    tower(10200, 300.0f, 2.0f, -1.0f, 2103).mStun = true;
    ObjectProto& totem = tower(40000, 300.0f, -1.0f, 25.0f, 0);
    totem.mBoostTower = true;
    ObjectProto& treasury = tower(40100, 300.0f, -1.0f, 0.0f, 0);
    treasury.mGoldIncome = 3;
    treasury.mCooldown = 4.0f;
    treasury.mHealth = 20.0f; // a fifth more for kills in its range
    ObjectProto& rift = tower(40200, 300.0f, 1.0f, -1.0f, 2104);
    rift.mTeleportEnemy = true;
    rift.mCooldown = 8.0f;
    // These are the six ammo ids handed out above, apart from 0. A tower given a new ammo id needs
    // it listed here too.
    for (int id : {2001, 2003, 2101, 2102, 2103, 2104})
        world.addProto(id, 0.0f, 0.0f).mR = 80.0f;
    // The last two prototypes are not towers: fight() casts them as spells by id.
    ObjectProto& fire = world.addProto(3000, 0.0f, 0.0f);
    fire.mFireSplash = true;
    fire.mR = 200.0f;
    fire.mStrength = 4.0f;
    fire.mSpeed = 3.0f;
    ObjectProto& frost = world.addProto(3001, 0.0f, 0.0f);
    frost.mStun = true;
    frost.mSplash = true;
    frost.mR = 160.0f;
    frost.mStrength = 6.0f;
    frost.mSpeed = 2.0f;

    // Beside the road of the Combat I fight, where its scripted towers stood.
    const std::tuple<int, float, float> placed[] = {
        {10000, 150.0f, 170.0f}, {20000, 150.0f, 350.0f}, {40000, 230.0f, 260.0f},
        {30000, 420.0f, 260.0f}, {40100, 520.0f, 180.0f}, {10100, 700.0f, 320.0f},
        {10200, 600.0f, 330.0f}, {40200, 760.0f, 200.0f}};
    // Placing comes last, as placeTower() needs the prototype of every id in the table.
    for (const auto& [id, x, y] : placed)
        world.placeTower(id, x, y);
}

Outcome fight(bool print)
{
    // Restarting the random sequence before anything is built is what lets a second fight match
    // the first.
    math::Random(2024);
    RoadTowerWorld world;
    test::addFightUnits(world);
    world.loadMap(test::kFightPoints, test::kFightLinks);
    addTowers(world);
    tinyxml2::XMLDocument document;
    EXPECT_EQ(document.Parse(test::kFightWaves), tinyxml2::XML_SUCCESS);
    EXPECT_TRUE(world.mWaves.loadWaves(document.RootElement()));

    float clock = 0.0f;
    bool fire = false, frost = false, upgraded = false;
    // Ends on a victory, on the last life lost, or after 36000 frames. The frame limit only keeps
    // a stuck fight from running forever; the checks below would then report it.
    for (int frame = 0; frame < 60 * 600 && world.mVictories == 0 && world.mLives > 0.0f; ++frame)
    {
        world.step(kDt);
        // Counts game time and not frames: at speed 2 the 8 s mark comes after about 240 frames,
        // the 12 s mark after about 360.
        clock += kDt * world.mGameSpeed;
        if (!fire && clock >= 8.0f)
            castSpell(world, 3000, 300.0f, 100.0f), fire = true;
        if (!frost && clock >= 20.0f)
            castSpell(world, 3001, 520.0f, 260.0f), frost = true;
        if (!upgraded && clock >= 12.0f)
        {
            // Matches on the current tier's id, so only a tower still at its base tier is
            // upgraded. The 50 is what the outcome later shows as spent.
            for (const auto& tower : world.mTowerList)
                if (tower->getTierProto()->mId == 10000)
                    tower->upgrade(1, 50.0f);
            upgraded = true;
        }
    }
    EXPECT_TRUE(world.mWaves.getUnitList().empty());
    // Each spawned unit must also have been forgotten, whether it was killed or got through.
    EXPECT_EQ(world.mForgotten, world.mSpawned);
    // Start money plus all income less all spending. It fails if a reward reaches only one of the
    // two tallies.
    EXPECT_EQ(world.mMoney, 200 + world.mKillRewards + world.mWipeAwards - world.mSpent);
    const Outcome outcome{world.mSpawned,     world.mKills,      world.mLeaks,
                          int(world.mLives),  world.mKillRewards, world.mWipeAwards,
                          world.mMoney,       world.mSpent,       world.mGems};
    if (print)
        std::printf("road fight with towers: %d spawned, %d kills, %d leaks, %d lives, money %d "
                    "(%d from kills, %d from wipe awards and gold income, %d spent), %d gems\n",
                    outcome.spawned, outcome.kills, outcome.leaks, outcome.lives, outcome.money,
                    outcome.killRewards, outcome.wipeAwards, outcome.spent, outcome.gems);
    return outcome;
}

class RoadFightTest : public testing::Test
{
protected:
    void SetUp() override
    {
        test::LogText::Capture(&mLog);
        // The file has to be written before Load() looks for it. If loading fails, the ASSERT also
        // keeps the test body from running.
        mData.Write("fx/effects.ptc", test::kCombatEffects);
        render::ParticleSystem::Instance()->SetFolder("fx/");
        ASSERT_EQ(render::ParticleSystem::Instance()->Load("effects", nullptr), PV_OK);
    }
    // No world to clear first: each one is local to fight() and is gone by now.
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    std::wstring mLog;
    test::DataRoot mData;
};

TEST_F(RoadFightTest, TheCombatOneFightWithRealTowersEndsOnceAndRepeats)
{
    const Outcome first = fight(true);
    EXPECT_EQ(first.kills + first.leaks, first.spawned);
    EXPECT_GT(first.kills, first.leaks);
    // Starts from 20 lives, and each unit that gets through costs exactly one.
    EXPECT_EQ(first.lives, 20 - first.leaks);
    // Only the upgrade is paid for; placing towers and casting spells leave the wallet alone.
    EXPECT_EQ(first.spent, 50);
    EXPECT_EQ(fight(false), first);
}

} // namespace
