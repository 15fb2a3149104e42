/*
 * Picks the tower's current animation frame and puts it on the screen. queueSprite and drawSprite
 * share one path: currentFrame chooses the frame from state, heading and animation time, and
 * placedCopy works out where it goes; one then queues the copy on the ground queue, the other
 * draws it at once. drawOverlay is separate and works in scaled map coordinates for stars, coins
 * and the boost marker.
 */
#include "Src/ostrel/Combat/OstrelTower.h"

#include "Core/Base/Log.h"
#include "Core/Render/Graphics.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/SpecialList.h"
#include "Src/ostrel/Combat/TowerPicture.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Ports/FrameQueue.h"
#include "Src/ostrel/Ports/TowerWorld.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{

constexpr int kMaxStarsDrawn = 11;

// The sprite column of a heading: 31 at heading 0, counting down as the
// tower turns.
int spriteColumn(float heading)
{
    // A column covers 11.25 degrees, so 32 columns make a full turn: heading 90 gives 31 - 8 = 23.
    // A slightly negative heading such as -5 gives 32, which the next test brings back to 0.
    int column = 31 - int(std::floor(heading / 11.25f));
    if (column > 31)
        column -= 32;
    // Heading 360 gives 31 - 32 = -1 and lands on 31, the column of heading 0.
    if (column < 0)
        column = 31;
    return column;
}

} // namespace

// Besides choosing a frame this stores mSpriteHeading for rotating towers. The result may be null,
// and callers must test it.
OstrelFrameEntry* OstrelTower::currentFrame()
{
    const ObjectProto* proto = getProto(-1);
    if (proto == nullptr || proto->mDescription == nullptr)
        return nullptr;
    const SpriteDescription* picture = proto->mDescription;
    const int step = int(std::floor(mAnimationTime * towerFps(*proto)));
    if (proto->mRotating)
    {
        mSpriteHeading = spriteColumn(mHeading);
        // A column's frames start at four times its number, so column 23 starts at index 92.
        // Outside kFiring the step is left out and the tower rests on that first frame.
        const int index = 4 * mSpriteHeading + (mState == kFiring ? step : 0);
        OstrelFrameEntry* frame = clampedFrame(picture, "", index);
        if (frame == nullptr)
        {
            // The set is shared by all towers, so a prototype id is logged once, not on each
            // request for a frame.
            static std::set<int> logged;
            if (logged.insert(proto->mId).second)
                PV_LOG(L"Rotating tower %d has no root frames; it is not drawn\n") % proto->mId;
        }
        return frame;
    }
    if (mState == kFiring)
        return clampedFrame(picture, "blast", step);
    // The blast runs one frame behind the firing state here: step 4 asks for index 3.
    if (mState == kWaitingForShell)
        return clampedFrame(picture, "blast", step - 1);
    // Idle plays through once and then rests on frame 0: with 6 idle frames, steps 0 to 5 are
    // shown in turn and step 6 onwards gives 0, until mAnimationTime is reset.
    const int idle = frameCount(picture, "idle");
    return clampedFrame(picture, "idle", step < idle ? step : 0);
}

// A copy of the current frame placed on the spot: the picture's "base_point"
// on the spot's centre, or the frame standing half the tower's height above
// it.
static OstrelFrameEntry* placedCopy(const OstrelFrameEntry& frame, const SpriteDescription* picture,
                                    float spotX, float spotY, float height, float alpha)
{
    // The caller receives a raw pointer and must pass on or take its ownership. The image still
    // belongs with the source frame, so the copy is marked as not owning it.
    auto* copy = new OstrelFrameEntry(frame);
    copy->mOwnsImage = false;
    copy->mColor = render::Color(1.0f, 1.0f, 1.0f, alpha);
    copy->mDepth = spotY;
    float cx = spotX;
    float cy = spotY - height / 2.0f;
    if (const OstrelFrameEntry* base = firstFrame(picture, "base_point"))
    {
        // Rects share the picture's coordinates, so the frame keeps its offset from the base
        // point. With spotX 300, base x 40, frame x 10 and width 60, the centre is 300 - 40 + 10 +
        // 30 = 300.
        cx = spotX - base->mRect.x + frame.mRect.x + frame.mRect.width / 2.0f;
        cy = spotY - base->mRect.y + frame.mRect.y + frame.mRect.height / 2.0f;
    }
    copy->mTransform.SetIdentity();
    copy->mTransform.Translate(cx, cy);
    return copy;
}

void OstrelTower::queueSprite(render::Graphics* graphics)
{
    OstrelFrameEntry* frame = currentFrame();
    // A non-null frame implies that getProto(-1) and its description exist, which is why they are
    // used here without another test.
    if (frame != nullptr)
        mWorld.getGroundQueue().queueFrameEntry(placedCopy(
            *frame, getProto(-1)->mDescription, mSpotX, mSpotY, mHeight, mAlpha));
    if (graphics != nullptr && mTarget != nullptr && mWorld.isDebugOverlayOn())
        graphics->DrawLine({mX, mY, 0.0f},
                           {mTarget->mDrawPosition.x, mTarget->mDrawPosition.y, 0.0f});
}

void OstrelTower::drawSprite(render::Graphics* graphics)
{
    OstrelFrameEntry* frame = currentFrame();
    if (graphics == nullptr || frame == nullptr || frame->mImage == nullptr)
        return;
    // Unlike the queued copy, this one is needed just for the calls below and is deleted when the
    // function returns.
    std::unique_ptr<OstrelFrameEntry> copy(
        placedCopy(*frame, getProto(-1)->mDescription, mSpotX, mSpotY, mHeight, mAlpha));
    graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, mAlpha);
    graphics->DrawImage(copy->mImage)
        .Anchor(render::kAnchorCentre, render::kAnchorCentre)
        .Transform(copy->mTransform);
    // The colour is graphics state, so it goes back to opaque white; otherwise later images would
    // inherit this tower's alpha.
    graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

void OstrelTower::drawOverlay(render::Graphics* graphics)
{
    const ObjectProto* proto = getProto(-1);
    if (graphics == nullptr || proto == nullptr)
        return;
    const float scale = mWorld.getMapScale();
    const math::Point3 offset = mWorld.getMapOffset();
    // The star pictures go up to three.
    const int stars = std::clamp(proto->mStars, 0, 3);
    if (render::Image* star = stars > 0 ? mWorld.getStarImage(stars) : nullptr)
    {
        for (int i = 0; i < std::min(stars, kMaxStarsDrawn); ++i)
            graphics->DrawImage(star).Translate(
                {(mX + 15.0f) * scale + offset.x, mY * scale + offset.y, 0.0f});
    }
    mCoins->draw(graphics);
    render::Image* marker = mWorld.getBoostMarkerImage();
    // The offset of 50 is in map units and shrinks with the map: at scale 0.5 the marker sits 25
    // screen units above the tower.
    if (mBoostedByTower && marker != nullptr)
        graphics->DrawImage(marker)
            .Anchor(render::kAnchorCentre, render::kAnchorCentre)
            .Translate({mX * scale + offset.x, (mY - 50.0f) * scale + offset.y, 0.0f});
}
