// Feeds arbitrary bytes to the keyframe animation reader: a refused file
// keeps no objects; an accepted one has no more objects than its bytes can
// hold, parents only among its objects, and poses whose opacity and colour
// stay within [0, 1] at any time, also between and beyond its keys.

#include "Core/Animation/AnimData.h"
#include "Core/Animation/AnimObject.h"
#include "Core/Base/MemoryStream.h"
#include "Tools/fuzz/formats/FuzzSupport.h"

#include <cstdint>

namespace
{

bool Unit(float value)
{
    return value >= 0.0f && value <= 1.0f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
    {
        return 0;
    }
    base::MemoryStream stream(data, unsigned(size));
    animation::AnimData anim;
    if (anim.Parse(stream) != PV_OK)
    {
        fuzz::Check(anim.GetObjectCount() == 0, "anim_fuzz", "a refused file keeps objects");
        return 0;
    }
    fuzz::Check(uint64_t(anim.GetObjectCount()) * animation::AnimObject::kMinFileSize <= size,
                "anim_fuzz", "more objects than the file holds");
    const float start = anim.GetStartTime();
    const float end = anim.GetEndTime();
    for (int i = 0; i < anim.GetObjectCount(); ++i)
    {
        const animation::AnimObject* object = anim.GetObject(i);
        fuzz::Check(!object->HasParent() || object->GetParentIndex() < anim.GetObjectCount(),
                    "anim_fuzz", "a parent outside the objects");
        for (float time : {start, end, (start + end) * 0.5f, start - 1.0f, end + 1.0f, 0.0f, 1.0f})
        {
            const animation::AnimPose pose = object->EvaluatePose(time);
            fuzz::Check(Unit(pose.mOpacity), "anim_fuzz", "opacity outside [0, 1]");
            if (pose.mHasColor)
            {
                fuzz::Check(Unit(pose.mRed) && Unit(pose.mGreen) && Unit(pose.mBlue) &&
                                Unit(pose.mTint),
                            "anim_fuzz", "colour outside [0, 1]");
            }
        }
    }
    return 0;
}
