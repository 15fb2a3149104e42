#pragma once

#include "Core/Animation/Envelope.h"
#include "Core/Base/MathTypes.h"
#include "Core/Base/Result.h"

#include <string>

namespace lightwave
{
class BinaryReader;
struct Mesh;
} // namespace lightwave

namespace animation
{

class AnimData;

// Where an animated object stands at one time, as a layer takes it.
// Rotations are in radians about x (pitch), y (heading) and z (bank).
struct AnimPose
{
    math::Point3 mPosition;
    math::Point3 mRotation;
    math::Point3 mScale;
    // 1 - dissolve, within [0, 1].
    float mOpacity = 1.0f;
    // The colour channels and tint, each within [0, 1], when the object has
    // colour envelopes.
    bool mHasColor = false;
    float mRed = 1.0f;
    float mGreen = 1.0f;
    float mBlue = 1.0f;
    float mTint = 0.0f;
};

// One animated object of an animation: an envelope per animated property,
// optionally colour envelopes, and the mesh it names in a mesh library.
class AnimObject
{
public:
    // The envelopes in file order.
    enum Channel
    {
        kPositionX,
        kPositionY,
        kPositionZ,
        kHeading,
        kPitch,
        kBank,
        kScaleX,
        kScaleY,
        kScaleZ,
        kDissolve,
        kChannelCount,
    };
    enum ColorChannel
    {
        kRed,
        kGreen,
        kBlue,
        kTint,
        kColorChannelCount,
    };

    // Three names, parent, two flags, the colour flag and ten envelopes.
    static constexpr uint32_t kMinFileSize = 3 * 4 + 4 + 2 * 4 + 4 + kChannelCount * 12;

    explicit AnimObject(AnimData* owner = nullptr) : mOwner(owner) {}

    // Names, parent, flags, optional colour envelopes, then the ten
    // envelopes.
    PvResultEnum Parse(lightwave::BinaryReader& reader);

    // Every envelope evaluated at time.
    AnimPose EvaluatePose(float time) const;

    AnimData* GetOwner() const { return mOwner; }
    const std::string& GetName() const { return mName; }
    const std::string& GetLibraryName() const { return mLibraryName; }
    const std::string& GetMeshName() const { return mMeshName; }
    bool HasParent() const { return mHasParent; }
    int GetParentIndex() const { return mParentIndex; }
    void ClearParent();
    bool GetFlag(int index) const { return mFlags[index]; }
    bool HasColor() const { return mHasColor; }
    const Envelope& GetEnvelope(Channel channel) const { return mEnvelopes[channel]; }
    const Envelope& GetColorEnvelope(ColorChannel channel) const
    {
        return mColorEnvelopes[channel];
    }
    const lightwave::Mesh* GetMesh() const { return mMesh; }
    void SetMesh(const lightwave::Mesh* mesh) { mMesh = mesh; }

private:
    AnimData* mOwner = nullptr;
    std::string mName;
    std::string mLibraryName;
    std::string mMeshName;
    bool mHasParent = false;
    int mParentIndex = 0;
    // Stored with the object; nothing here reads them.
    bool mFlags[2] = {};
    bool mHasColor = false;
    Envelope mColorEnvelopes[kColorChannelCount];
    Envelope mEnvelopes[kChannelCount];
    const lightwave::Mesh* mMesh = nullptr;
};

} // namespace animation
