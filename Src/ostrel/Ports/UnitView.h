#pragma once

#include "Core/Base/MathTypes.h"
#include "Src/ostrel/Ports/FollowTarget.h"

#include <vector>

class ObjectProto;

// One enemy of a wave as the map reads and writes it. The wave manager keeps
// its entries; entries added while the level runs carry their own flag, so a
// restart can drop exactly those.
class WaveEntryView
{
public:
    static constexpr int kWaiting = -1;
    static constexpr int kKilled = 2;
    static constexpr int kReachedGoal = 3;
    static constexpr int kSpawned = 7;

    virtual ~WaveEntryView() = default;

    int mState = kWaiting;
    int mUnitId = 0;
    int mTier = 1;     // the unit uses tier - 1; 1 is the base prototype
    float mX = 0.0f;   // the spawn time position; -1 for entries added at run time
    float mY = 0.0f;   // the lane position
    int mSpawned = 0;
    bool mAddedAtRunTime = false;
};

// An enemy unit as the map reads and writes it while spawning it, sending it
// to the goal and asking whether it blocks a tower. The unit class of the
// combat derives from it.
class UnitView : public FollowTarget
{
public:
    static constexpr int kWalking = 1;
    static constexpr int kDying = 2;
    static constexpr int kDead = 6;

    // The prototype of the unit's tier; null when the sheets lack it.
    virtual const ObjectProto* getProto() const = 0;

    math::Point3 getDrawPosition() const override { return mDrawPosition; }

    // Neither leaving play nor dying.
    bool isLive() const { return mInPlay != 0 && mState != kDying && mState != kDead; }

    WaveEntryView* mEntry = nullptr;
    int mTier = 0; // the entry's tier - 1
    int mState = kWalking;
    int mInPlay = 1;
    bool mReachedGoal = false;
    float mUpper = 0.0f; // non-zero draws the unit in the upper layer
    std::vector<int> mPath; // point ids from the spawn point to the goal
    int mPathIndex = 0;     // the path index of the current link's first point
    float mLinkProgress = 0.0f;
    float mLinkLength = 0.0f;
    float mLinkTime = 0.0f;
    float mSpeedReduction = 0.0f; // the speed held back by stuns and holds this frame
    math::Point3 mPosition;
    math::Point3 mDrawPosition;
};
