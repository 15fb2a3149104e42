/*
 * Keeps the two clocks of a lasting effect, one for the next tick and one for its end; subclasses
 * put their work into tick().
 */
#include "Src/ostrel/Combat/OstrelModifier.h"

OstrelModifier::OstrelModifier(const std::string& name, float value, float duration,
                               CombatTower* source)
    : mStatName(name), mValue(value), mDuration(duration), mSource(source)
{
}

OstrelModifier::~OstrelModifier() = default;

void OstrelModifier::update(OstrelUnit* target, float dt)
{
    if (!mActive)
        return;
    mAccumulator += dt;
    mElapsed += dt;
    // The tick comes before the end test, so the update that exceeds the duration can still tick.
    if (mAccumulator > mPeriod)
    {
        mAccumulator = 0.0f;
        tick(target, dt);
    }
    if (mDuration != -1.0f && mElapsed > mDuration)
        mActive = false;
}

void OstrelModifier::tick(OstrelUnit*, float) {}

void OstrelModifier::forgetSource(CombatTower* tower)
{
    (void)tower;
}
