/*
 * Sets up a fight that can be stepped for as long as a benchmark needs, with a steady number of
 * units. The constructor writes the effects file, loads it, then fills a fake world with
 * prototypes, towers and units, in that order because towers and units are made from prototype
 * ids. After that the caller alternates walk, which moves and replaces units, with the world's own
 * step. Units circle their lane by wrapping at the right edge instead of leaving the map.
 */
#include "Tools/bench/combat_level.h"

#include "Core/Base/Random.h"
#include "Core/Render/ParticleSystem.h"
#include "Tests/Helpers/TempDir.h"
#include "Tests/Src/ostrel/Fakes/TowerFightWorld.h"

#include <filesystem>

namespace
{

const char* const kEffects = R"(<effects version="1" textures="fx">
  <atlas image="sparks.png" width="16" height="16">
    <frame name="dot" x="0" y="0" width="16" height="16"/>
  </atlas>
  <emitter name="trail" duration="1000">
    <particles frames="dot" rate="30" life="300" speed="10"/>
  </emitter>
  <emitter name="t_line" duration="1000">
    <particles frames="dot" rate="20" life="200" speed="10"/>
  </emitter>
</effects>)";

constexpr float kLanes[] = {200.0f, 360.0f, 520.0f};
constexpr float kMapWidth = 1280.0f;

// Tower ids of the kinds, in the order they are placed along the lanes.
constexpr int kKinds[] = {10000, 20000, 30000, 10100, 10200, 20100, 40000, 40100, 40200, 10001};

} // namespace

CombatBenchLevel::CombatBenchLevel(int units)
    : mData(std::make_unique<test::TempDir>()), mUnits(units)
{
    mData->WriteFile("fx/effects.ptc", kEffects);
    // The folder given to the particle system is relative, so the current folder has to change
    // before the load.
    std::filesystem::current_path(mData->Path());
    render::ParticleSystem::Instance()->SetFolder("fx/");
    render::ParticleSystem::Instance()->Load("effects", nullptr);
    math::Random(2027);
    mWorld = std::make_unique<test::TowerFightWorld>();
    mWorld->mMoney = 1000000;
    addPrototypes();
    placeTowers();
    for (int i = 0; i < mUnits; ++i)
        addUnit(i);
}

// The world goes first, while the singletons still exist; the temporary folder goes last, when the
// members are destroyed after this body.
CombatBenchLevel::~CombatBenchLevel()
{
    mWorld.reset();
    base::SingletoneBase::DestroyAll();
}

void CombatBenchLevel::addPrototypes()
{
    // Fills in what the kinds share and returns the prototype, so that each line below adds its
    // own flags or replaces a default such as the cooldown of 0.5.
    auto tower = [this](int id, float r, float strength, float speed, int ammo) -> ObjectProto&
    {
        ObjectProto& proto = mWorld->addProto(id);
        proto.mR = r;
        proto.mStrength = strength;
        proto.mSpeed = speed;
        proto.mCooldown = 0.5f;
        proto.mAmmoId = ammo;
        return proto;
    };
    tower(10000, 300.0f, 4.0f, 400.0f, 2101).mAimed = true;     // fast single shots
    tower(10001, 320.0f, 6.0f, -1.0f, 2101).mAir = true;        // instant, hits flyers
    tower(20000, 300.0f, 8.0f, 250.0f, 2001).mSplash = true;    // straight bursts
    tower(20100, 300.0f, 6.0f, 250.0f, 2002).mFireSplash = true; // burning ground
    ObjectProto& mortar = tower(30000, 400.0f, 12.0f, 40.0f, 2003);
    mortar.mAimed = true;
    tower(10100, 300.0f, 3.0f, 400.0f, 2102).mDot = true;
    ObjectProto& stunner = tower(10200, 300.0f, 3.0f, 400.0f, 2103);
    stunner.mStun = true;
    stunner.mAimed = true;
    ObjectProto& totem = tower(40000, 300.0f, -1.0f, 20.0f, 0);
    totem.mBoostTower = true;
    totem.mShowInvisible = true;
    ObjectProto& treasury = tower(40100, 300.0f, -1.0f, 0.0f, 0);
    treasury.mGoldIncome = 5;
    treasury.mHealth = 10.0f;
    treasury.mCooldown = 3.0f;
    ObjectProto& rift = tower(40200, 300.0f, 2.0f, -1.0f, 2104);
    rift.mTeleportEnemy = true;
    rift.mCooldown = 2.0f;
    for (int id : {2001, 2002, 2003, 2101, 2102, 2103, 2104})
    {
        ObjectProto& ammo = mWorld->addProto(id);
        ammo.mR = 80.0f;
        ammo.mOnAmmo = "trail";
        ammo.mOnHit = "hit";
    }
    for (int id : {1, 2})
    {
        ObjectProto& unit = mWorld->addProto(id);
        unit.mHealth = 400.0f;
        unit.mSpeed = 30.0f;
        unit.mCost = 5.0f;
        // Of the two unit prototypes, id 2 is the flyer.
        unit.mAir = id == 2;
        unit.mStraight = true; // the level moves them itself
    }
}

// Fills 20 columns of three towers, one per lane, 60 apart from x = 40 to 1180. Even columns stand
// above their lane and odd ones below. Tower 7 is in lane 1, column 2, so it stands at x = 160, y
// = 300 and takes kind 7, id 40100. Ten kinds over three lanes share no factor, so each kind comes
// up twice in every lane.
void CombatBenchLevel::placeTowers()
{
    for (int i = 0; i < kTowers; ++i)
    {
        const int lane = i % 3;
        const float x = 40.0f + float(i / 3) * (kMapWidth - 80.0f) / float(kTowers / 3);
        const float y = kLanes[lane] + ((i / 3) % 2 == 0 ? -60.0f : 60.0f);
        const size_t kind = size_t(i) % std::size(kKinds);
        mWorld->placeTower(kKinds[kind], mWorld->addSpot(x, y));
    }
}

// The index picks lane and type: every tenth unit is a flyer, and neighbours in the sequence go to
// different lanes. The start along the lane is random, so a replacement does not have to walk in
// from the edge.
void CombatBenchLevel::addUnit(int index)
{
    const float lane = kLanes[size_t(index) % 3];
    const float x = math::Random(0) * kMapWidth;
    OstrelUnit& unit = mWorld->makeUnit(index % 10 == 0 ? 2 : 1, x, lane + (math::Random(0) - 0.5f) * 30.0f);
    unit.mPath = {0, 1};
    ++mSpawned;
}

void CombatBenchLevel::walk(float dt)
{
    int live = 0;
    for (OstrelUnit* unit : mWorld->getUnits())
    {
        if (unit->mInPlay == 0)
            continue;
        ++live;
        // A reduction larger than the base speed stops the unit instead of driving it backwards.
        const float speed = std::max(0.0f, unit->getBaseSpeed() - unit->mSpeedReduction);
        float x = unit->mPosition.x + speed * dt;
        // A unit reaching 1285 comes back at 5, keeping the distance it went past the edge.
        if (x > kMapWidth)
            x -= kMapWidth;
        test::TowerFightWorld::place(*unit, x, unit->mPosition.y);
    }
    // Replacements continue the index sequence where the constructor stopped: with 500 units the
    // first one is index 500, a flyer in lane 2.
    for (; live < mUnits; ++live)
        addUnit(mSpawned);
    // The recording fake keeps what the towers start; the crowd would fill it.
    mWorld->mSounds.clear();
    mWorld->mEffects.clear();
    mWorld->mPopups.clear();
}
