/*
 * Stands in for a tower in tests: its getters answer from public fields the test fills in, while
 * its setters and notifications store the last value or count the calls, and no field is worked
 * out from another.
 */
#pragma once

#include "Src/ostrel/Ports/CombatTower.h"
#include "Src/ostrel/Tables/ObjectProto.h"

namespace test
{

// A tower that stands where the test puts it, with a prototype of its own.
class RecordingCombatTower : public CombatTower
{
public:
    const ObjectProto* getTierProto() const override { return &mProto; }
    // Hands out mBoost itself, so what the caller writes through the reference stays readable
    // there and leaves mProto untouched.
    ObjectProto& getBoostRecord() override { return mBoost; }
    float getX() const override { return mX; }
    float getY() const override { return mY; }
    float getRange() const override { return mRange; }
    void setState(int state) override { mState = state; }
    void clearTarget() override { ++mTargetsCleared; }
    float getSpotAttribute(const std::string& name) const override
    {
        return name == "radius_mult" ? mRadiusMult : 0.0f;
    }
    void payGoldIncome() override { ++mIncomes; }
    void setBoosted(bool boosted) override { mBoosted = boosted; }
    void setSpellBoosted(bool boosted) override { mSpellBoosted = boosted; }

    ObjectProto mProto;
    ObjectProto mBoost;
    float mX = 0.0f;
    float mY = 0.0f;
    float mRange = 0.0f;
    int mState = 3;
    int mTargetsCleared = 0;
    float mRadiusMult = 0.0f; // 0: the spot has no such attribute
    int mIncomes = 0;
    bool mBoosted = false;
    bool mSpellBoosted = false;
};

} // namespace test
