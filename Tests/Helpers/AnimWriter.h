#pragma once

#include "Tests/Helpers/FieldWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test
{

// Builds keyframe animation files: the animation's name, start and end
// time, then its objects with their names, parent, flags, optional colour
// envelopes and ten envelopes. Counts and lengths can be overridden to write
// files that lie about their contents.
class AnimWriter
{
public:
    struct Key
    {
        float mValue = 0.0f;
        float mTime = 0.0f;
        uint32_t mShape = 3; // linear
        float mParams[4] = {};
    };
    struct Envelope
    {
        int32_t mPre = 1; // constant
        int32_t mPost = 1;
        std::vector<Key> mKeys;
        std::optional<uint32_t> mKeyCount;
    };
    struct Object
    {
        std::string mName = "object";
        std::string mLibrary = "null";
        std::string mMesh = "null";
        uint32_t mParent = 0;
        uint32_t mFlags[2] = {0, 0};
        uint32_t mHasColor = 0;
        Envelope mColors[4];
        Envelope mEnvelopes[10];
    };

    // An envelope of one key holding value.
    static Envelope Constant(float value);
    // An object that stands still at the layer's rest pose: unit scale.
    static Object Still(const std::string& name);

    FieldWriter Build() const;

    std::string mName = "anim";
    std::optional<uint32_t> mNameLength;
    float mStart = 0.0f;
    float mEnd = 1.0f;
    std::vector<Object> mObjects;
    std::optional<uint32_t> mObjectCount;
};

} // namespace test
