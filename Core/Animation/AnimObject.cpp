/*
 * Reads one animated object from a file and turns its envelopes into a pose for a given time.
 * Parse must take the fields in file order, as each read starts where the last one ended, and
 * colour envelopes take up bytes only when their flag is 1. EvaluatePose changes nothing in the
 * object, so times may be asked for in any order.
 */
#include "Core/Animation/AnimObject.h"

#include "Core/Animation/BinaryReader.h"

#include <algorithm>
#include <cstdint>

namespace animation
{

namespace
{
// Within [0, 1]; NaN (an envelope of extreme keys can give one) becomes 0.
float Unit(float value)
{
    // Negated because comparisons with NaN are false: value < 0.0f would let NaN through.
    if (!(value >= 0.0f))
    {
        return 0.0f;
    }
    return value <= 1.0f ? value : 1.0f;
}
} // namespace

PvResultEnum AnimObject::Parse(lightwave::BinaryReader& reader)
{
    uint32_t parent = 0;
    uint32_t flags[2] = {};
    uint32_t hasColor = 0;
    reader.ReadString(mName);
    reader.ReadString(mLibraryName);
    reader.ReadString(mMeshName);
    reader.ReadU32(parent);
    reader.ReadU32(flags[0]);
    reader.ReadU32(flags[1]);
    reader.ReadU32(hasColor);
    if (reader.HasFailed())
    {
        return PV_FAIL;
    }
    // 0 means none; n is the object at index n - 1.
    mHasParent = parent != 0 && parent - 1 <= uint32_t(INT32_MAX);
    // A stored 3 gives index 2. A value above 2147483648 has no int index and counts as no parent.
    mParentIndex = mHasParent ? int(parent - 1) : 0;
    mFlags[0] = flags[0] == 1;
    mFlags[1] = flags[1] == 1;
    mHasColor = hasColor == 1;
    if (mHasColor)
    {
        for (Envelope& envelope : mColorEnvelopes)
        {
            if (envelope.Parse(reader) != PV_OK)
            {
                return PV_FAIL;
            }
        }
    }
    for (Envelope& envelope : mEnvelopes)
    {
        if (envelope.Parse(reader) != PV_OK)
        {
            return PV_FAIL;
        }
    }
    return PV_OK;
}

void AnimObject::ClearParent()
{
    mHasParent = false;
    mParentIndex = 0;
}

AnimPose AnimObject::EvaluatePose(float time) const
{
    AnimPose pose;
    pose.mPosition = {mEnvelopes[kPositionX].Evaluate(time), mEnvelopes[kPositionY].Evaluate(time),
                      mEnvelopes[kPositionZ].Evaluate(time)};
    // Pitch is taken before heading, the reverse of their file order, because x holds pitch and y
    // holds heading.
    pose.mRotation = {mEnvelopes[kPitch].Evaluate(time), mEnvelopes[kHeading].Evaluate(time),
                      mEnvelopes[kBank].Evaluate(time)};
    pose.mScale = {mEnvelopes[kScaleX].Evaluate(time), mEnvelopes[kScaleY].Evaluate(time),
                   mEnvelopes[kScaleZ].Evaluate(time)};
    // A dissolve of 0.25 gives 0.75; one of 1.5 gives -0.5, which becomes 0.
    pose.mOpacity = Unit(1.0f - mEnvelopes[kDissolve].Evaluate(time));
    pose.mHasColor = mHasColor;
    if (mHasColor)
    {
        pose.mRed = Unit(mColorEnvelopes[kRed].Evaluate(time));
        pose.mGreen = Unit(mColorEnvelopes[kGreen].Evaluate(time));
        pose.mBlue = Unit(mColorEnvelopes[kBlue].Evaluate(time));
        pose.mTint = Unit(mColorEnvelopes[kTint].Evaluate(time));
    }
    return pose;
}

} // namespace animation
