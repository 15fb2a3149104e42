/*
 * Draws a unit in one of two ways. queueSprite turns the unit's state into an animation, picks a
 * frame by time or noise, and hands the depth lists a placed copy of it; drawHealthBar paints
 * straight to the screen. Both read the draw position that the walk has left. queueSprite also
 * stores the chosen frame in mCurrentFrame, which the hit box is built from, so hit tests and the
 * debug overlay follow what was last queued.
 */
#include "Src/ostrel/Combat/OstrelUnit.h"

#include "Core/Base/Log.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/SpriteDescription.h"
#include "Src/ostrel/Ports/FrameQueue.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace
{

enum DrawingProblem
{
    kNoPicture,
    kNoRootFrame,
    kNoStaticImage,
};

// One log line per prototype and problem: a unit is drawn every frame.
void logDrawingProblem(int protoId, DrawingProblem problem)
{
    // The set lives as long as the program, so a problem is not logged again in a later level.
    // Units with neither prototype nor entry share the id -1 and so one line per problem.
    static std::set<std::pair<int, int>> logged;
    if (!logged.insert({protoId, int(problem)}).second)
        return;
    switch (problem)
    {
    case kNoPicture:
        PV_LOG(L"Unit %d has no picture; it is not drawn\n") % protoId;
        break;
    case kNoRootFrame:
        PV_LOG(L"Unit %d has no root frame; it is not drawn\n") % protoId;
        break;
    case kNoStaticImage:
        PV_LOG(L"Unit %d has no frames and no static image for its state; it is not drawn\n") %
            protoId;
        break;
    }
}

// A number in [0, 1) made from the frame count and the unit: the flicker of
// a beamed unit must not draw from the fight's random sequence, or a game
// that draws would fight differently from one that does not.
float drawNoise(unsigned frame, unsigned seed)
{
    // Unsigned arithmetic wraps by definition, so the same count and seed give the same number on
    // all platforms.
    uint32_t h = uint32_t(frame) * 0x9E3779B1u ^ uint32_t(seed) * 0x85EBCA6Bu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // Only the upper 24 bits are kept because a float holds them exactly: the largest result is
    // 16777215 / 16777216, still below 1. Converting all 32 bits could round up to 1.
    return float(h >> 8) / 16777216.0f;
}

} // namespace

const char* OstrelUnit::animationOfState(bool& flickers) const
{
    flickers = false;
    switch (mState)
    {
    case kDying:
    case kDead:
        return "death";
    case kSpecial:
        return "special";
    case kBeamed:
    {
        // Ice and stone units freeze in their walk; the others flicker
        // between their first death frames.
        const ObjectProto* base = getBaseProto();
        // A unit without a base prototype is treated like the others and flickers.
        if (base != nullptr && (base->mIce || base->mStone))
            return "walk";
        flickers = true;
        return "death";
    }
    default:
        return "walk";
    }
}

OstrelFrameEntry* OstrelUnit::makeQueuedEntry(const OstrelFrameEntry& frame, float alpha) const
{
    // The frame entry belongs to the picture and is shared by every unit of
    // it; the draw list deletes what it is given.
    auto* entry = new OstrelFrameEntry(frame);
    // The copy is deleted after drawing, but the image stays with the picture or, for a shadow,
    // with the unit.
    entry->mOwnsImage = false;
    entry->mMirror = mFacingLeft;
    entry->mColor = render::Color(1.0f, 1.0f, 1.0f, alpha);
    // The depth leaves mFall out, so a falling flyer keeps its place in the drawing order.
    entry->mDepth = mDrawPosition.y;
    return entry;
}

void OstrelUnit::queueSprite(render::Graphics& graphics, FrameQueue& ground, FrameQueue& upper)
{
    // Counted ahead of the early returns, so the flicker's input moves on with each call, drawn or
    // not.
    ++mDrawCount;
    const ObjectProto* proto = getProto();
    // The id serves the log and the flicker's seed; without a prototype it falls back to the
    // entry's unit id, then to -1.
    const int id = proto != nullptr ? proto->mId : (mEntry != nullptr ? mEntry->mUnitId : -1);
    const SpriteDescription* picture = proto != nullptr ? proto->mDescription : nullptr;
    if (picture == nullptr)
    {
        logDrawingProblem(id, kNoPicture);
        return;
    }
    // The two factors multiply: a fade of 0.5 and an alpha of 0.5 draw at 0.25.
    const float alpha = mFade * mAlpha;
    bool flickers = false;
    const SpriteDescription::FrameList* frames = picture->getAnimation(animationOfState(flickers));
    // The static image goes to the screen at once, outside the depth lists, at half size and
    // centred on the draw position. mCurrentFrame is left as it was, so the hit box does not
    // change here.
    if (frames == nullptr || frames->empty())
    {
        if (picture->mImage == nullptr)
        {
            logDrawingProblem(id, kNoStaticImage);
            return;
        }
        math::Transform2D half;
        half.Scale(0.5f, 0.5f);
        half.Translate(mDrawPosition.x, mDrawPosition.y);
        // The colour belongs to the shared graphics object and is put back for whoever draws next.
        const render::Color saved = graphics.mColor;
        graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, alpha);
        graphics.DrawImage(picture->mImage.get())
            .Anchor(render::kAnchorCentre, render::kAnchorCentre)
            .Transform(half);
        graphics.SetColor(saved);
        return;
    }
    const SpriteDescription::FrameList* roots = picture->getAnimation("");
    if (roots == nullptr || roots->empty())
    {
        logDrawingProblem(id, kNoRootFrame);
        return;
    }

    const int last = int(frames->size()) - 1;
    // When flickering, noise plus 0.5 cuts to 0 or 1, and adding 1 gives frame 1 or 2: noise 0.3
    // gives 1, noise 0.7 gives 2. Id and spawn point in the seed keep different units out of step.
    // Otherwise time picks the frame: 0.25 s at 10 fps is 2.5, so frame 2.
    const int index = flickers
                          ? int(drawNoise(mDrawCount, unsigned(id) * 31u + unsigned(mSpawnPoint)) +
                                0.5f) +
                                1
                          : int(std::floor(mAnimationTime * getFps()));
    // Time past the end holds the last frame; looping is up to whoever sets mAnimationTime. The
    // list is not empty here, so the clamp's bounds are in order. The pointer is borrowed from the
    // picture.
    mCurrentFrame = (*frames)[size_t(std::clamp(index, 0, last))].get();

    // The frame keeps its place within the picture; the root frame's bottom
    // centre stands on the draw position, so the feet are on the lane. A
    // falling flyer spins about its feet.
    const math::Rect<float>& frame = mCurrentFrame->mRect;
    const math::Rect<float>& root = roots->front()->mRect;
    const float s = mFacingLeft ? -1.0f : 1.0f;
    OstrelFrameEntry* entry = makeQueuedEntry(*mCurrentFrame, alpha);
    entry->mTint = render::Color(proto->mFillColor);
    entry->mTransform.SetIdentity();
    // This is the frame's centre seen from the root's bottom centre. With a root at (10, 20) sized
    // 40 by 60 and a frame at (15, 30) sized 20 by 30 it is (-5, -35); facing left turns x into 5.
    entry->mTransform.Translate(s * (frame.x - root.x + frame.width / 2.0f - root.width / 2.0f),
                                frame.y - root.y + frame.height / 2.0f - root.height);
    // The turn must come before the move to the map, while the feet are still at the origin.
    if (mSpin != 0.0f)
        entry->mTransform.RotateDegrees(s * mSpin);
    entry->mTransform.Translate(mDrawPosition.x, mDrawPosition.y + mFall);

    if (mShadow != nullptr)
    {
        OstrelFrameEntry shadow;
        shadow.mImage = mShadow.get();
        shadow.mRect = {0.0f, 0.0f, mShadow->GetWidth(), mShadow->GetHeight()};
        OstrelFrameEntry* queued = makeQueuedEntry(shadow, alpha);
        // The shadow ignores mSpin and mFall, so it stays on the ground while its flyer comes
        // down.
        queued->mTransform.Translate(mDrawPosition.x + (mFacingLeft ? -5.0f : 5.0f),
                                     mDrawPosition.y + 15.0f);
        upper.queueFrameEntry(queued);
    }
    const bool onTop = proto->mAir || mUpper != 0.0f;
    (onTop ? upper : ground).queueFrameEntry(entry);
}

void OstrelUnit::drawHealthBar(render::Graphics& graphics, const HealthBarLook& look) const
{
    const float maximum = getMaxHealth();
    const float health = std::max(mHealth, 0.0f);
    // The negated comparisons also turn away NaN, and a positive maximum is needed for the
    // division below.
    if (!(mHealthBarTimer > 0.0f) || health == maximum || health == 0.0f || mState == kDying ||
        mState == kDead || look.mBar == nullptr || !(maximum > 0.0f))
        return;
    // The bar fades over its last half second: 0.25 s left gives an alpha of 0.5.
    const float alpha = mHealthBarTimer < 0.5f ? 2.0f * mHealthBarTimer : 1.0f;
    const float x = float(int(look.mMapScale * mDrawPosition.x + look.mMapOffset.x -
                              look.mBar->GetWidth() / 2.0f));
    // The bar sits three quarters of the picture's height above the draw position. The map scale
    // moves it but does not resize it.
    const float y =
        look.mMapScale * mDrawPosition.y + look.mMapOffset.y - look.mMapScale * 0.75f * mSizeY;

    const render::Color saved = graphics.mColor;
    math::Transform2D full;
    full.Translate(x, y);
    graphics.SetColorRGBA(1.0f, 0.0f, 0.0f, alpha);
    graphics.DrawImage(look.mBar).Transform(full);
    math::Transform2D part;
    // The green bar shrinks towards its left edge over the full red one: 30 of 120 health leaves a
    // quarter green.
    part.Scale(health / maximum, 1.0f);
    part.Translate(x, y);
    graphics.SetColorRGBA(0.0f, 1.0f, 0.0f, alpha);
    graphics.DrawImage(look.mBar).Transform(part);

    // Reached only when the bar itself is drawn, so unhurt units show no overlay.
    if (look.mDebugOverlay)
    {
        const math::Rect<float> box = getHitRect();
        const auto screen = [&](float px, float py)
        {
            return math::Point3{look.mMapScale * px + look.mMapOffset.x,
                                look.mMapScale * py + look.mMapOffset.y, 0.0f};
        };
        const math::Point3 corners[] = {screen(box.x, box.y), screen(box.x + box.width, box.y),
                                        screen(box.x + box.width, box.y + box.height),
                                        screen(box.x, box.y + box.height)};
        graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
        for (size_t i = 0; i < 4; ++i)
            graphics.DrawLine(corners[i], corners[(i + 1) % 4]);
        if (graphics.mFont != nullptr)
        {
            const std::wstring text =
                std::to_wstring(int(health)) + L"/" + std::to_wstring(int(maximum));
            const math::Point3 at = screen(mDrawPosition.x, mDrawPosition.y);
            math::Transform2D small;
            small.Scale(0.5f, 0.5f);
            small.Translate(at.x, at.y);
            graphics.DrawText(text).Transform(small);
        }
    }
    graphics.SetColor(saved);
}
