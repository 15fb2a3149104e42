/*
 * Reads sizes, frames and anchor points out of sprite descriptions. The frame lookups go through
 * one clamped access that answers null for a missing description or an empty animation. The muzzle
 * point and the frame rate fall back to usable values, and each keeps its own static set of
 * prototype ids so that its message does not repeat.
 */
#include "Src/ostrel/Combat/TowerPicture.h"

#include "Core/Base/Log.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/SpriteDescription.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <algorithm>
#include <cmath>
#include <set>

math::Point3 getDescriptionExtent(const SpriteDescription* description)
{
    const OstrelFrameEntry* root = firstFrame(description, "");
    if (root == nullptr)
        return {};
    return {root->mRect.width, root->mRect.height, 0.0f};
}

OstrelFrameEntry* firstFrame(const SpriteDescription* description, const char* animation)
{
    return clampedFrame(description, animation, 0);
}

int frameCount(const SpriteDescription* description, const char* animation)
{
    if (description == nullptr)
        return 0;
    const SpriteDescription::FrameList* frames = description->getAnimation(animation);
    return frames != nullptr ? int(frames->size()) : 0;
}

OstrelFrameEntry* clampedFrame(const SpriteDescription* description, const char* animation,
                               int index)
{
    const int n = frameCount(description, animation);
    // The count is 0 for a missing description too, so the dereference below is reached only with
    // a frame present. With 8 frames, index 31 gives frame 7 and -1 gives frame 0.
    if (n == 0)
        return nullptr;
    const SpriteDescription::FrameList& frames = *description->getAnimation(animation);
    return frames[size_t(std::clamp(index, 0, n - 1))].get();
}

math::Point3 muzzlePoint(const ObjectProto& proto, float x, float y, int spriteHeading)
{
    if (!proto.mRotating)
        return {x, y, 0.0f};
    // A heading outside 0 to 31 counts as column 0. The barrel frames run against the columns:
    // column 1 takes frame 31, column 31 takes frame 1, and column 0 wraps from 32 to 0.
    const int column = spriteHeading >= 0 && spriteHeading <= 31 ? spriteHeading : 0;
    int k = 32 - column;
    if (k > 31)
        k = 0;
    // A picture with fewer barrel frames than columns uses its last one.
    const OstrelFrameEntry* barrel = clampedFrame(proto.mDescription, "s_point", k);
    const OstrelFrameEntry* base = firstFrame(proto.mDescription, "base_point");
    if (barrel == nullptr || base == nullptr)
    {
        static std::set<int> logged;
        if (logged.insert(proto.mId).second)
            PV_LOG(L"Tower %d has no \"s_point\" or \"base_point\" frame; it shoots from its "
                   L"centre\n") %
                proto.mId;
        return {x, y, 0.0f};
    }
    // With a width of 100, a barrel at (30, 10) and a base at (50, 60), the shot starts at x + 20
    // and y + 50.
    const float halfWidth = getDescriptionExtent(proto.mDescription).x / 2.0f;
    return {x + (halfWidth - barrel->mRect.x) + (halfWidth - base->mRect.x),
            y - (barrel->mRect.y - base->mRect.y), 0.0f};
}

float towerFps(const ObjectProto& proto)
{
    // The finite test is needed besides the sign test, which infinity would pass.
    if (std::isfinite(proto.mFps) && proto.mFps > 0.0f)
        return proto.mFps;
    static std::set<int> logged;
    if (logged.insert(proto.mId).second)
        PV_LOG(L"Tower %d has no positive fps; it plays at 10\n") % proto.mId;
    return 10.0f;
}
