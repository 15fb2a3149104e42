#pragma once

#include <string>

class OstrelUnit;
class CombatTower;

// A lasting effect of the combat: it runs for its duration (-1: for ever)
// and ticks once its period has passed (-1: at every update). Units, the
// controller's map list and towers own them and delete the inactive ones.
class OstrelModifier
{
public:
    OstrelModifier(const std::string& name, float value, float duration, CombatTower* source);
    virtual ~OstrelModifier();
    OstrelModifier(const OstrelModifier&) = delete;
    OstrelModifier& operator=(const OstrelModifier&) = delete;

    // Advances the clocks; ticks when the time since the last tick exceeds
    // the period, and ends once the elapsed time exceeds the duration (both
    // strictly).
    virtual void update(OstrelUnit* target, float dt);
    // One step of the effect; receives the frame's dt.
    virtual void tick(OstrelUnit* target, float dt);
    // The tower is going: a modifier that refers to it lets it go.
    virtual void forgetSource(CombatTower* tower);

    bool mInnate = false;
    int mKind = 0;
    bool mActive = true;
    std::string mStatName;
    float mValue = 0.0f;
    float mDuration = -1.0f;
    float mElapsed = 0.0f;
    float mAccumulator = 0.0f;
    float mPeriod = -1.0f;
    float mX = 0.0f;
    float mY = 0.0f;
    float mSize = 0.0f;
    CombatTower* mSource = nullptr;
};
