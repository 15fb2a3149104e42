/*
 * Stands in for the controller behind the UnitWorld interface, so that unit code runs on data a
 * test enters by hand. Queries answer from maps and plain fields, and a missing entry gives null,
 * zero, false or an empty lane, so data has to be entered before the query that needs it. Calls
 * that would pay, show or play something append to lists the test reads afterwards. Units come
 * from makeUnit or spawnUnit, which both end in addUnit, where the unit is built on a wave entry
 * with this object as its world.
 */
#pragma once

#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/OstrelWaves.h"
#include "Src/ostrel/Map/LaneGeometry.h"
#include "Src/ostrel/Ports/UnitWorld.h"
#include "Src/ostrel/Tables/ObjectProto.h"
#include "Tests/Src/ostrel/Fakes/RecordingTutorialSink.h"
#include "Tests/Src/ostrel/Fakes/RecordingWaveWorld.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test
{

// The controller as units see it: prototypes and towers the test adds, the
// units it makes, and every payment, popup, effect and sound recorded.
class RecordingUnitWorld : public UnitWorld
{
public:
    // One addKillReward call. The position is a copy, so it stays readable after the unit that
    // paid has moved or gone.
    struct Reward
    {
        int mGold;
        math::Point3 mAt;
    };

    ObjectProto& addProto(int id, float health = 100.0f)
    {
        // Entering an id a second time deletes the earlier prototype, so pointers and references
        // to it from addProto or findUnitProto must not be kept across that.
        auto& proto = mProtos[id];
        proto = std::make_unique<ObjectProto>();
        proto->mId = id;
        proto->mHealth = health;
        proto->mSpeed = 30.0f;
        proto->mFps = 10.0f;
        return *proto;
    }
    // A new unit of the prototype, owned here, in the units list.
    OstrelUnit& makeUnit(int id, int tier = 1)
    {
        auto entry = std::make_unique<WaveEntry>(&mWave);
        entry->mUnitId = id;
        entry->mTier = tier;
        // Taken before the move, since entry is null afterwards; the object itself stays at the
        // same heap address.
        WaveEntry& ref = *entry;
        mWave.mEntries.push_back(std::move(entry));
        return *addUnit(ref);
    }

    const ObjectProto* findUnitProto(int id) const override
    {
        auto found = mProtos.find(id);
        return found == mProtos.end() ? nullptr : found->second.get();
    }
    float getDifficultyBonus() const override { return mDifficultyBonus; }
    float getKillRewardFactor() const override { return mKillRewardFactor; }
    void addKillReward(int gold, const math::Point3& at) override
    {
        mRewards.push_back({gold, at});
    }
    void addPopup(float, float, int kind, const std::wstring& text) override
    {
        // Kind and text share one string: kind 2 with the text "+5" is kept as "2 +5".
        mPopups.push_back(std::to_wstring(kind) + L" " + text);
    }
    void startWorldEffect(const std::wstring& name, float, float) override
    {
        mEffects.push_back(name);
    }
    int startLoopingWorldEffect(const std::wstring& name, float, float) override
    {
        mEffects.push_back(name + L" looping");
        // The handle is the length of mEffects after the push, so it is never 0, and handle - 1 is
        // the effect's index there. One-shot effects count too: after a single startWorldEffect
        // the first looping effect gets 2.
        return int(mEffects.size());
    }
    void finishWorldEffect(int handle) override { mFinished.push_back(handle); }
    // Only the last speed set for a handle is kept.
    void setWorldEffectSpeed(int handle, float speed) override { mEffectSpeeds[handle] = speed; }
    float getUpgradedSpeed(int id) const override
    {
        auto found = mUpgradedSpeeds.find(id);
        return found == mUpgradedSpeeds.end() ? 0.0f : found->second;
    }
    void addMapModifier(std::unique_ptr<OstrelModifier> modifier) override
    {
        mMapModifiers.push_back(std::move(modifier));
    }
    void playSound(const std::wstring& tag) override { mSounds.push_back(tag); }
    void addSpriteEffect(const std::wstring& description, float, float,
                         const FollowTarget* follow) override
    {
        // Notes only whether there was a target, not the pointer, so the record does not depend on
        // the target's lifetime.
        mSpriteEffects.push_back(description + (follow != nullptr ? L" following" : L""));
    }
    bool findPointPosition(int id, math::Point3& out) const override
    {
        auto found = mPoints.find(id);
        if (found == mPoints.end())
            return false;
        out = found->second;
        return true;
    }
    // The made-up length encodes both ends in order: 2 to 5 gives 205, 5 to 2 gives 502, so a
    // wrong or reversed link shows in the result.
    float getLinkLength(int from, int to) const override { return float(from * 100 + to); }
    std::vector<PathSample*> findLanePath(int from, int to, int offset) override
    {
        // The offset is recorded but does not shift the lane: the same samples come back for any
        // offset. The key is ordered, so a lane added from 1 to 2 is not found from 2 to 1, and
        // the returned pointers belong to mLanes.
        mLaneOffsets.push_back(offset);
        std::vector<PathSample*> out;
        auto found = mLanes.find({from, to});
        if (found != mLanes.end())
            for (const auto& sample : found->second)
                out.push_back(sample.get());
        return out;
    }
    bool findGoalPoint(math::Point3& out) const override
    {
        // Written even when the answer is false, so callers must go by the return value.
        out = mGoal;
        return mHasGoal;
    }
    void onUnitReachedGoal(UnitView& unit) override
    {
        // The unit is only flagged as out of play; it stays in mUnits.
        ++mArrivals;
        unit.mReachedGoal = true;
        unit.mInPlay = 0;
    }
    void updateUpperLayer(UnitView& unit) const override
    {
        const size_t index = size_t(unit.mPathIndex);
        // An index beyond the path, or a negative one turned huge by the cast, skips the lookup
        // and gives an upper value of 0, as does a point without an entry.
        auto found = index < unit.mPath.size() ? mUpper.find(unit.mPath[index]) : mUpper.end();
        unit.mUpper = found != mUpper.end() ? found->second : 0.0f;
    }
    // A straight lane of count + 1 evenly spaced samples from a to b.
    void addLane(int from, int to, math::Point3 a, math::Point3 b, int count = 20)
    {
        LaneSamples& lane = mLanes[{from, to}];
        // Adding the same pair again replaces its samples, so lanes handed out earlier by
        // findLanePath must not be used after it.
        lane.clear();
        for (int i = 0; i <= count; ++i)
        {
            auto sample = std::make_unique<PathSample>();
            // Runs from 0 to 1 with both ends included: x from 0 to 100 with count 20 gives 21
            // samples 5 apart. The count must be at least 1, since 0 would divide zero by zero.
            const float t = float(i) / float(count);
            sample->mX = a.x + (b.x - a.x) * t;
            sample->mY = a.y + (b.y - a.y) * t;
            lane.push_back(std::move(sample));
        }
    }
    std::vector<OstrelUnit*> getUnits() const override
    {
        std::vector<OstrelUnit*> out;
        for (const auto& unit : mUnits)
            out.push_back(unit.get());
        return out;
    }
    std::vector<CombatTower*> getTowers() const override { return mTowers; }
    // Makes no units; only the requested count is kept.
    void spawnCarriedUnits(OstrelUnit&, int count) override { mCarried.push_back(count); }
    OstrelUnit* spawnUnit(WaveEntryView& entry, int pointId) override
    {
        // The point is only recorded; the unit is not placed there.
        mSpawnPoints.push_back(pointId);
        return addUnit(entry);
    }

    std::map<int, std::unique_ptr<ObjectProto>> mProtos;
    std::map<int, math::Point3> mPoints;
    std::map<int, float> mUpper; // the "upper" of points that have one
    std::map<std::pair<int, int>, LaneSamples> mLanes;
    std::vector<int> mLaneOffsets; // every offset a lane was asked for at
    math::Point3 mGoal;
    bool mHasGoal = false;
    int mArrivals = 0;
    // Not owned: the test keeps the towers alive.
    std::vector<CombatTower*> mTowers;
    float mDifficultyBonus = 0.0f;
    float mKillRewardFactor = 0.0f;
    std::vector<Reward> mRewards;
    std::vector<std::wstring> mPopups;
    std::vector<std::wstring> mEffects;
    std::vector<std::wstring> mSounds;
    std::vector<std::wstring> mSpriteEffects;
    std::vector<int> mCarried;
    std::vector<int> mSpawnPoints;
    std::vector<int> mFinished;
    std::map<int, float> mEffectSpeeds;
    std::map<int, float> mUpgradedSpeeds;

    // This and mTutorial stand before mWave because it is constructed from both; members are built
    // in declaration order and destroyed in reverse, so they also outlive it.
    RecordingWaveWorld mWaveWorld;
    RecordingTutorialSink mTutorial;
    // The wave the units' entries belong to; the units go first.
    OstrelWaveProto mWave{mWaveWorld, mTutorial};
    std::vector<std::unique_ptr<OstrelUnit>> mUnits;
    std::vector<std::unique_ptr<OstrelModifier>> mMapModifiers;

private:
    // The returned pointer survives growth of mUnits, because the vector moves only the owning
    // pointers and not the units.
    OstrelUnit* addUnit(WaveEntryView& entry)
    {
        mUnits.push_back(std::make_unique<OstrelUnit>(entry, *this));
        return mUnits.back().get();
    }
};

} // namespace test
