/*
 * Runs tower fights for tests without a map or a screen, by answering the wave, unit and tower
 * interfaces from one object, so that calls out of the combat code land back here. A test fills
 * the prototypes, spots, towers and units, then calls step(), which hands the owned lists to
 * runCombatStep. What the combat asks for in return goes into those same lists, changes a counter,
 * or is kept as text to be compared later. Lanes, point positions and the goal are reported as
 * absent, and the wallet, selection and blocked tower are plain fields a test may set directly.
 */
#pragma once

#include "Src/ostrel/Combat/BulletManager.h"
#include "Src/ostrel/Combat/CombatStep.h"
#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/OstrelTower.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/OstrelWaves.h"
#include "Src/ostrel/Combat/ParticleList.h"
#include "Src/ostrel/Combat/WaveManager.h"
#include "Src/ostrel/Content/SpriteList.h"
#include "Src/ostrel/Map/BuildSpot.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Ports/TowerWorld.h"
#include "Src/ostrel/Ports/WaveWorld.h"
#include "Src/ostrel/Tables/ObjectProto.h"
#include "Tests/Src/ostrel/Fakes/RecordingFrameQueue.h"
#include "Tests/Src/ostrel/Fakes/RecordingHudPort.h"
#include "Tests/Src/ostrel/Fakes/RecordingTutorialSink.h"
#include "Tests/Src/ostrel/Fakes/RecordingWaveHint.h"

#include <tinyxml2.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test
{

// The controller around real towers, bullets, particles and a real wave
// manager: the test adds prototypes, spots, towers and units; the wallet,
// the popups, the effects and the sounds are recorded.
class TowerFightWorld : public WaveWorld, public TowerWorld
{
public:
    // The wiring is done in the body because the lists are declared after mWaves: only here are
    // they all constructed. The manager gets their addresses, so the lists must stay members of
    // this object and not be swapped for others.
    TowerFightWorld()
    {
        mWaves.setUnitWorld(this);
        mWaves.setLevelLists(&mMapModifiers, nullptr);
        mWaves.setTowerLists(this, &mTowers, &mBullets, &mParticles);
    }
    // Empties the lists in a chosen order instead of the reverse order of declaration. Bullets and
    // particles go before the towers, and the units go while mLooseUnits still holds the entries
    // makeUnit() spawned them from; left to the members' own destruction, mLooseUnits would go
    // before mWaves. The sprites, declared last, would otherwise go first.
    ~TowerFightWorld() override
    {
        mBullets.clear();
        mParticles.clear();
        mTowers.clear();
        mMapModifiers.clear();
        mWaves.deleteUnits();
        mSprites.clear();
    }

    ObjectProto& addProto(int id)
    {
        auto& proto = mProtos[id];
        // Adding an id a second time replaces the prototype and destroys the earlier one, so
        // references from the first call, and anything built on them, are no longer valid.
        proto = std::make_unique<ObjectProto>();
        proto->mId = id;
        proto->mFps = 10.0f;
        return *proto;
    }
    // A unit of the prototype standing at (x, y), outside any wave.
    OstrelUnit& makeUnit(int id, float x, float y)
    {
        auto entry = std::make_unique<WaveEntry>(&mLooseUnits);
        entry->mUnitId = id;
        entry->mTier = 1;
        // Taken before the move, which leaves entry null. The entry itself stays at the same heap
        // address, so the reference holds even when mEntries grows.
        WaveEntry& ref = *entry;
        mLooseUnits.mEntries.push_back(std::move(entry));
        OstrelUnit* unit = mWaves.addUnit(ref, 0);
        // The same two-point path that spawnUnit() gives, so the unit has one link, 0 to 1, whose
        // length getLinkLength() reports as 100.
        unit->mPath = {0, 1};
        place(*unit, x, y);
        return *unit;
    }
    static void place(OstrelUnit& unit, float x, float y)
    {
        // Both positions are set together, so a moved unit is not still drawn at its old place
        // until something else updates it.
        unit.mPosition = {x, y, 0.0f};
        unit.mDrawPosition = unit.mPosition;
    }
    // A build spot centred on (x, y) with the named attributes.
    SpotEntry& addSpot(float x, float y, const std::map<std::string, float>& attributes = {})
    {
        // The document owns the element, even though it is never inserted, and frees it when
        // addSpot() returns. The element is therefore valid only while BuildSpot is being
        // constructed and for the rest of this call.
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* element = document.NewElement("spot");
        for (const auto& [name, value] : attributes)
        {
            tinyxml2::XMLElement* param = element->InsertNewChildElement("param");
            param->SetAttribute("name", name.c_str());
            param->SetAttribute("value", value);
        }
        auto spot = std::make_unique<BuildSpot>(element);
        auto entry = std::make_unique<SpotEntry>();
        // A 40 x 40 box around the centre: a spot at (100, 60) covers x from 80 to 120 and y from
        // 40 to 80.
        entry->mRect = {x - 20.0f, y - 20.0f, 40.0f, 40.0f};
        // The entry only points at the spot; mSpots owns it. Moving the unique_ptr leaves the
        // address unchanged, and mSpots is declared before mSpotEntries, so the spots outlive the
        // entries.
        entry->mSpot = spot.get();
        mSpots.push_back(std::move(spot));
        mSpotEntries.push_back(std::move(entry));
        return *mSpotEntries.back();
    }
    // A tower as the builder makes it: set up, on its spot, in the list,
    // the list sorted.
    OstrelTower& placeTower(int protoId, SpotEntry& spot)
    {
        CombatPort& combat = mWaves;
        // The prototype is dereferenced unchecked, so addProto() must have been called with this
        // id. The cast relies on the manager making OstrelTower objects.
        return static_cast<OstrelTower&>(*combat.placeTower(*findUnitProto(protoId), spot));
    }
    void step(float dt)
    {
        // The frame time is stored unscaled while the combat and the sprites get it multiplied by
        // the game speed: with dt 0.1 and speed 2, getFrameTime() answers 0.1 and the combat
        // advances by 0.2. It is set first so that code run by the step reads this frame's value.
        mFrameTime = dt;
        runCombatStep(CombatStepParts{mWaves, mMapModifiers, &mTowers, &mBullets, &mParticles},
                      dt * mGameSpeed);
        mSprites.update(dt * mGameSpeed);
    }
    int countSounds(const std::wstring& tag) const
    {
        int n = 0;
        for (const auto& sound : mSounds)
            n += sound == tag ? 1 : 0;
        return n;
    }

    // WaveWorld
    bool findSpawnPoint(WavePoint& out) const override
    {
        out = WavePoint{0, 0.0f, 0.0f};
        return true;
    }
    // Every id is accepted and lies on a line along x: point 3 is at (30, 0). Point 0 coincides
    // with the spawn point.
    bool findPoint(int id, WavePoint& out) const override
    {
        out = WavePoint{id, float(id) * 10.0f, 0.0f};
        return true;
    }
    const ObjectProto* findProto(int id) const override { return findUnitProto(id); }
    UnitView* spawnUnit(WaveEntryView& entry, const WavePoint& point) override
    {
        // Passing the id picks the overload below that takes an int, so both interfaces spawn in
        // the same way.
        return spawnUnit(entry, point.mId);
    }
    void forgetUnit(UnitView& unit) override
    {
        CombatPort& combat = mWaves;
        combat.forgetUnit(unit);
        // Drops the selection with the unit, or getSelectedUnit() would go on returning a pointer
        // to a unit that has been let go.
        if (mSelected == &unit)
            mSelected = nullptr;
    }
    void onVictory() override { ++mVictories; }
    float getLives() const override { return mLives; }
    // Income and kill rewards both raise mMoney but are summed apart, so a test can tell where the
    // gold came from. Starting from 100, an income of 30, a reward of 5 and a spend of 20 leave
    // 115.
    void addMoney(int amount) override
    {
        mMoney += amount;
        mIncome += amount;
    }
    float getDropChanceOverride() const override { return 0.0f; }
    void addCrystall(const math::Point3&) override { ++mGems; }

    // UnitWorld
    const ObjectProto* findUnitProto(int id) const override
    {
        auto found = mProtos.find(id);
        return found == mProtos.end() ? nullptr : found->second.get();
    }
    float getDifficultyBonus() const override { return 0.0f; }
    float getKillRewardFactor() const override { return 0.0f; }
    void addKillReward(int gold, const math::Point3&) override
    {
        mMoney += gold;
        mKillRewards += gold;
        // Counts calls, so a kill that pays 0 gold is still a kill.
        ++mKills;
    }
    void addPopup(float, float, int kind, const std::wstring& text) override
    {
        mPopups.push_back(std::to_wstring(kind) + L" " + text);
    }
    void startWorldEffect(const std::wstring& name, float, float) override
    {
        mEffects.push_back(name);
    }
    int startLoopingWorldEffect(const std::wstring& name, float, float) override
    {
        mEffects.push_back(name + L" looping");
        // The handle is the length of the list after the push, so it is at least 1. Other effects
        // share the list: a loop started after two of them gets handle 3.
        return int(mEffects.size());
    }
    void finishWorldEffect(int) override {}
    void setWorldEffectSpeed(int, float) override {}
    float getUpgradedSpeed(int id) const override
    {
        const ObjectProto* proto = findUnitProto(id);
        // The prototype's own speed, without mUpgradeFactor; an unknown id gives 0.
        return proto != nullptr ? proto->mSpeed : 0.0f;
    }
    void addMapModifier(std::unique_ptr<OstrelModifier> modifier) override
    {
        mMapModifiers.push_back(std::move(modifier));
    }
    void playSound(const std::wstring& tag) override { mSounds.push_back(tag); }
    void addSpriteEffect(const std::wstring& description, float, float,
                         const FollowTarget*) override
    {
        mEffects.push_back(description);
    }
    // The map has no points: a unit walking straight (as the tests' units
    // do) stays where the test puts it.
    bool findPointPosition(int, math::Point3&) const override { return false; }
    float getLinkLength(int, int) const override { return 100.0f; }
    // No lanes: units stand where the test puts them (or walk as it moves
    // them), and an arrival is only counted.
    std::vector<PathSample*> findLanePath(int, int, int) override { return {}; }
    bool findGoalPoint(math::Point3&) const override { return false; }
    void onUnitReachedGoal(UnitView&) override { ++mArrivals; }
    void updateUpperLayer(UnitView&) const override {}
    std::vector<OstrelUnit*> getUnits() const override
    {
        // A new vector of borrowed pointers on each call. The manager keeps ownership, so the
        // result should not be held across a step that may remove units.
        std::vector<OstrelUnit*> out;
        for (const auto& unit : mWaves.getUnitList())
            out.push_back(static_cast<OstrelUnit*>(unit.get()));
        return out;
    }
    std::vector<CombatTower*> getTowers() const override
    {
        std::vector<CombatTower*> out;
        for (const auto& tower : mTowers)
            out.push_back(tower.get());
        return out;
    }
    void spawnCarriedUnits(OstrelUnit&, int) override {}
    OstrelUnit* spawnUnit(WaveEntryView& entry, int pointId) override
    {
        OstrelUnit* unit = mWaves.addUnit(entry, pointId);
        unit->mPath = {0, 1};
        return unit;
    }

    // TowerWorld
    int getMoney() const override { return mMoney; }
    int getGems() const override { return mWalletGems; }
    void spendMoney(int amount) override
    {
        // The balance is not checked here: spending 50 out of 30 leaves -20, so affordability has
        // to be decided by the caller through getMoney().
        mMoney -= amount;
        mSpent += amount;
    }
    // Compares addresses, so one tower at a time can be blocked, and null blocks none. The debuff
    // below works the same way.
    bool isTowerBlocked(const TowerView& tower) const override { return mBlocked == &tower; }
    bool isTowerDebuffed(const TowerView& tower) const override { return mDebuffed == &tower; }
    float getFrameTime() const override { return mFrameTime; }
    const UnitView* getSelectedUnit() const override { return mSelected; }
    void sortTowers() override { sortBoostTowersFirst(mTowers); }
    BulletManager& getBullets() override { return mBullets; }
    ParticleList& getParticles() override { return mParticles; }
    SpriteList& getSpriteEffects() override { return mSprites; }
    void startOneShotEffect(const std::wstring& name, float, float) override
    {
        mEffects.push_back(name + L" once");
    }
    void startDirectedWorldEffect(const std::wstring& name, float, float, float direction) override
    {
        // The direction is cut to a whole number to keep the text easy to compare: 89.9 is
        // recorded as "towards 89".
        mEffects.push_back(name + L" towards " + std::to_wstring(int(direction)));
    }
    void startPacedWorldEffect(const std::wstring& name, float, float, float speed) override
    {
        // to_wstring writes six decimals, so a speed of 1.5 is recorded as "at 1.500000".
        mEffects.push_back(name + L" at " + std::to_wstring(speed));
    }
    void addTextPopup(float, float, const std::wstring& text, float seconds) override
    {
        // Shares mPopups with addPopup() and follows its "kind text" form with 5 as the kind. The
        // time is written in whole tenths of a second: "Hi" for 1.5 s becomes "5 Hi for 15".
        mPopups.push_back(L"5 " + text + L" for " + std::to_wstring(int(seconds * 10.0f)));
    }
    std::unique_ptr<ObjectProto> makeUpgradedProto(int id) const override
    {
        const ObjectProto* proto = findUnitProto(id);
        if (proto == nullptr)
            return nullptr;
        // Works on a copy, so the upgrades do not pile up in the prototype held by mProtos.
        auto copy = std::make_unique<ObjectProto>();
        copy->copyFrom(*proto);
        applyUpgrades(*copy);
        return copy;
    }
    void applyUpgrades(ObjectProto& proto) const override
    {
        // With a factor of 1.5, strength 10 and speed 4 become 15 and 6. Each call multiplies
        // again, so it must be applied once per copy.
        proto.mStrength *= mUpgradeFactor;
        proto.mSpeed *= mUpgradeFactor;
    }
    void setPendingUpgrade(OstrelTower* tower, int levelId, float price) override
    {
        mPendingTower = tower;
        mPendingLevel = levelId;
        mPendingPrice = price;
    }
    void setGameSpeed(float speed) override { mGameSpeed = speed; }
    void setScreenState(int state) override { mScreenState = state; }
    HudPort& getHud() override { return mHud; }
    TutorialSink& getTutorial() override { return mTutorial; }
    FrameQueue& getGroundQueue() override { return mGround; }
    bool isDebugOverlayOn() const override { return false; }
    float getMapScale() const override { return 1.0f; }
    math::Point3 getMapOffset() const override { return {}; }
    render::Image* getStarImage(int stars) const override
    {
        // Recorded from a const method, which is why mStarsAsked is mutable.
        mStarsAsked.push_back(stars);
        return mStar;
    }
    render::Image* getBoostMarkerImage() const override { return nullptr; }

    RecordingHudPort mHud;
    RecordingWaveHint mHint;
    RecordingTutorialSink mTutorial;
    RecordingFrameQueue mGround;
    std::map<int, std::unique_ptr<ObjectProto>> mProtos;
    std::vector<std::unique_ptr<BuildSpot>> mSpots;
    std::vector<std::unique_ptr<SpotEntry>> mSpotEntries;
    // Declared after the HUD, hint and tutorial it is given, so they are already constructed when
    // it takes them and are destroyed after it.
    WaveManager mWaves{*this, mHud, mHint, mTutorial};
    OstrelWaveProto mLooseUnits{*this, mTutorial};
    std::vector<std::unique_ptr<OstrelModifier>> mMapModifiers;
    std::vector<std::unique_ptr<OstrelTower>> mTowers;
    BulletManager mBullets;
    ParticleList mParticles;
    SpriteList mSprites;

    int mMoney = 0;
    int mSpent = 0;
    int mWalletGems = 0;
    float mLives = 20.0f;
    float mGameSpeed = 1.0f;
    float mFrameTime = 0.0f;
    float mUpgradeFactor = 1.0f;
    int mScreenState = 0;
    OstrelTower* mPendingTower = nullptr;
    int mPendingLevel = 0;
    float mPendingPrice = 0.0f;
    const TowerView* mBlocked = nullptr;
    const TowerView* mDebuffed = nullptr;
    const UnitView* mSelected = nullptr;
    int mKills = 0;
    int mArrivals = 0;
    int mKillRewards = 0;
    int mIncome = 0; // wipe awards and gold income
    int mGems = 0;
    int mVictories = 0;
    std::vector<std::wstring> mPopups;
    std::vector<std::wstring> mEffects;
    std::vector<std::wstring> mSounds;
    render::Image* mStar = nullptr;
    mutable std::vector<int> mStarsAsked;
};

} // namespace test
