#pragma once

#include "Core/Base/Result.h"

#include <cstdint>
#include <vector>

namespace lightwave
{
class BinaryReader;
}

namespace animation
{

// One keyframe of an envelope. The shape is that of the span ending at this
// key. The parameters by shape: TCB tension, continuity, bias; Hermite and
// Bezier incoming and outgoing tangent; 2D Bezier incoming handle time and
// value offsets, then outgoing handle time and value offsets.
struct Key
{
    float mValue = 0.0f;
    float mTime = 0.0f;
    uint32_t mShape = 0;
    float mParams[4] = {};

    // value, time, shape, four parameters and two unused floats.
    static constexpr uint32_t kFileSize = 36;
};

// One keyframe channel of an animated property, evaluated as LightWave
// evaluates its envelopes.
class Envelope
{
public:
    // What an envelope does before its first key and after its last.
    enum Behaviour
    {
        kReset = 0,
        kConstant = 1,
        kRepeat = 2,
        kOscillate = 3,
        kOffsetRepeat = 4,
        kLinear = 5,
    };
    // How a span is interpolated, named by the key that ends it.
    enum Shape : uint32_t
    {
        kShapeTcb = 0,
        kShapeHermite = 1,
        kShapeBezier = 2,
        kShapeLinear = 3,
        kShapeStepped = 4,
        kShapeBezier2D = 5,
    };

    // Key count, pre- and post-behaviour and the two behaviour codes.
    static constexpr uint32_t kMinFileSize = 12;

    Envelope() = default;
    Envelope(int preBehaviour, int postBehaviour, std::vector<Key> keys);

    // Key count, pre-behaviour, post-behaviour, then the keys.
    PvResultEnum Parse(lightwave::BinaryReader& reader);

    // The value at time. No keys give 0 and one key its value everywhere.
    float Evaluate(float time) const;

    int GetPreBehaviour() const { return mPreBehaviour; }
    int GetPostBehaviour() const { return mPostBehaviour; }
    const std::vector<Key>& GetKeys() const { return mKeys; }

private:
    // Handles a time outside the keys by behaviour. Returns true with the
    // value in result when the behaviour settles it; otherwise time has been
    // brought into the keys' range and offset says what to add.
    bool ApplyBehaviour(int behaviour, bool beforeFirst, float& time, float& offset,
                        float& result) const;

    int mPreBehaviour = kConstant;
    int mPostBehaviour = kConstant;
    std::vector<Key> mKeys;
};

} // namespace animation
