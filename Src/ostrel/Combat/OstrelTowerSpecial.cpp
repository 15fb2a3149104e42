/*
 * Carries a pick-up from its drop to the counter, with mAge serving both as clock and as curve
 * parameter. update advances the age and moves the state on, setState re-aims the flight at
 * collection, and draw turns the age into a position through positionAt. The end of the last
 * flight is signalled by clearing mAlive; the object does not delete itself.
 */
#include "Src/ostrel/Combat/OstrelTowerSpecial.h"

#include "Core/Base/Log.h"
#include "Core/Base/Random.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Src/ostrel/Content/AnimationPlayer.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Src/ostrel/Ports/TutorialSink.h"

#include <algorithm>

OstrelTowerSpecial::~OstrelTowerSpecial() = default;

void OstrelTowerSpecial::update(float dt)
{
    mAge += dt;
}

void OstrelTowerSpecial::draw(render::Graphics*) {}

void OstrelTowerSpecial::onAfterDraw() {}

void OstrelTowerSpecial::setState(int state)
{
    mState = state;
}

OstrelGoldSpecial::OstrelGoldSpecial() = default;

OstrelGoldSpecial::~OstrelGoldSpecial() = default;

void OstrelGoldSpecial::update(float dt)
{
    if (mSprite != nullptr)
        mSprite->update(dt);
    switch (mState)
    {
    case kFlyingIn:
        mAge += dt;
        if (mAge > 1.0f)
        {
            // The age stops at exactly 1, where the curve meets mEnd. While lying it grows on past
            // 1, and positionAt keeps returning mEnd.
            mAge = 1.0f;
            mState = kLying;
        }
        break;
    case kLying:
        mAge += dt;
        break;
    case kCollected:
        // The factor speeds up the wait as well as the flight: an age of -1 needs 0.2 seconds to
        // reach 0 and another 0.2 to reach 1.
        mAge += 5.0f * dt;
        if (mAge > 1.0f)
            mAlive = 0;
        break;
    default:
        break;
    }
}

void OstrelGoldSpecial::setState(int state)
{
    if (state == kCollected)
    {
        mAge = -math::Random(0); // waits up to a second before flying off
        // The landing point has to be saved as the new start before mEnd is overwritten. mControl
        // is left alone, so the second flight bends towards the old control point.
        mStart = mEnd;
        mEnd = {150.0f, 50.0f, 0.0f};
    }
    mState = state;
}

math::Point3 OstrelGoldSpecial::positionAt(float age) const
{
    if (age < 0.0f)
        return mStart;
    if (age > 1.0f)
        return mEnd;
    // The three weights add up to 1. At age 0.5 they are 0.25, 0.5 and 0.25, so heights 100 at
    // both ends and 75 at the control point give 87.5.
    const float a = age;
    const float b = 1.0f - a;
    return {b * b * mStart.x + 2.0f * a * b * mControl.x + a * a * mEnd.x,
            b * b * mStart.y + 2.0f * a * b * mControl.y + a * a * mEnd.y, 0.0f};
}

void OstrelGoldSpecial::draw(render::Graphics* graphics)
{
    mCurrent = positionAt(mAge);
    float shadowAlpha = 0.0f;
    // The shadow fades in over the last fifth of the arrival: age 0.9 gives about half alpha. It
    // stays at 0 after collection, when mEnd no longer marks the landing spot.
    if (mState == kFlyingIn && mAge > 0.8f && mAge < 1.0f)
        shadowAlpha = (mAge - 0.8f) / 0.2f;
    else if (mState == kLying)
        shadowAlpha = 1.0f;
    if (mShadow != nullptr && shadowAlpha > 0.0f)
    {
        graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, shadowAlpha);
        graphics->DrawImage(mShadow)
            .Anchor(render::kAnchorCentre, render::kAnchorCentre)
            .Translate({mEnd.x, mEnd.y + 5.0f});
        graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (mSprite != nullptr)
        mSprite->draw(graphics, mCurrent.x, mCurrent.y, 0.0f);
}

OstrelCrystallSpecial::OstrelCrystallSpecial(const math::Point3& start, const math::Point3& landing,
                                             bool tutorial, TutorialSink* tutorialSink)
    : mTutorial(tutorialSink)
{
    OstrelResources* resources = OstrelResources::Instance();
    OstrelFrameEntry* shadow =
        resources->findFrame(L"ostrel/shadows", L"shadows/money_shadow", L"");
    // A missing shadow or picture is logged and left null; draw skips whichever part is null.
    mShadow = shadow != nullptr ? shadow->mImage : nullptr;
    if (mShadow == nullptr)
        PV_LOG(L"The gem's shadow frame shadows/money_shadow is missing\n");
    if (resources->getDescription(L"ostrel/crystall") != nullptr)
    {
        mSprite = std::make_unique<AnimationPlayer>(L"ostrel/crystall", L"");
        mSprite->mFps = 8.0f;
    }
    else
        PV_LOG(L"The gem picture ostrel/crystall is missing\n");
    mStart = start;
    mEnd = landing;
    if (tutorial)
    {
        mState = kLying;
        mAge = 1.0f;
        mEnd = {200.0f, 200.0f, 0.0f};
    }
    // This comes after the tutorial branch because that branch replaces mEnd. A start of (100,
    // 300) and a landing of (160, 280) give a control point of (130, 255), above both ends.
    mControl = {mStart.x + (mEnd.x - mStart.x) / 2.0f, std::min(mStart.y, mEnd.y) - 25.0f, 0.0f};
}

void OstrelCrystallSpecial::setState(int state)
{
    OstrelGoldSpecial::setState(state);
    if (state == kCollected && mTutorial != nullptr)
        mTutorial->onEvent(L"gem_collected");
}
