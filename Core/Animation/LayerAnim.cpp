/*
 * Copies an object's pose at a given time into a layer. Placement values go through a compare that
 * reports changes, and one change among the nine is enough to mark the layer transformed, once per
 * call; opacity and colour are written without that mark.
 */
#include "Core/Animation/LayerAnim.h"

#include "Core/Animation/AnimObject.h"
#include "Core/Layer/Layer.h"

namespace animation
{

namespace
{

// Exact compare: an animation that stands still leaves the layer untouched.
bool Store(float& target, float value)
{
    if (target == value)
    {
        return false;
    }
    target = value;
    return true;
}

} // namespace

PvResultEnum LayerAnim::Apply(float time)
{
    if (mLayer == nullptr || mObject == nullptr)
    {
        return PV_OK;
    }
    const AnimPose pose = mObject->EvaluatePose(time);
    layer::Layer& l = *mLayer;
    bool moved = false;
    // The |= does not short-circuit, so later values are still stored after one has changed.
    moved |= Store(l.mX, pose.mPosition.x);
    moved |= Store(l.mY, pose.mPosition.y);
    moved |= Store(l.mZ, pose.mPosition.z);
    moved |= Store(l.mRotationX, pose.mRotation.x);
    moved |= Store(l.mRotationY, pose.mRotation.y);
    moved |= Store(l.mRotationZ, pose.mRotation.z);
    moved |= Store(l.mScaleX, pose.mScale.x);
    moved |= Store(l.mScaleY, pose.mScale.y);
    moved |= Store(l.mScaleZ, pose.mScale.z);
    if (moved)
    {
        l.MarkTransformed();
    }
    l.mOpacity = pose.mOpacity;
    // Without colour envelopes the layer keeps its own colour and tint.
    if (pose.mHasColor)
    {
        l.mColor.r = pose.mRed;
        l.mColor.g = pose.mGreen;
        l.mColor.b = pose.mBlue;
        l.mTint = pose.mTint;
    }
    return PV_OK;
}

} // namespace animation
