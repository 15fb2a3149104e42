/*
 * Keeps a strip of plates as an index and a pixel offset from that plate's resting place, and
 * draws the plates from these two values. A drag changes the offset; release or step picks the
 * plate and a sliding phase, and update then brings the offset back to 0 and settles. The owner
 * must call update every frame, since it both moves the strip and times the flick. The delegates
 * are optional and report the start of a movement, a new index and the settling.
 */
#include "Src/ostrel/Screens/EpisodeCarousel.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/TextFormat.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kTextWidth = 320.0f;
constexpr float kBadgeTextWidth = 270.0f;

void drawCentredImage(render::Graphics* graphics, const OstrelFrameEntry* entry, float x, float y,
                      float scale)
{
    if (entry == nullptr || entry->mImage == nullptr)
    {
        return;
    }
    math::Transform2D transform;
    // The image's middle goes to the origin before scaling, so the plate shrinks around its own
    // centre. A 200 by 100 image at scale 0.5 ends up with its corner at x - 50, y - 25.
    transform.Translate(-entry->mImage->GetWidth() * 0.5f, -entry->mImage->GetHeight() * 0.5f);
    transform.Scale(scale, scale);
    transform.Translate(x, y);
    graphics->DrawImage(entry->mImage).Transform(transform);
}

void drawCentredText(render::Graphics* graphics, const std::wstring& text, float width, float x,
                     float y, float scale)
{
    math::Transform2D transform;
    transform.Scale(scale, scale);
    transform.Translate(x, y);
    graphics->DrawTextBox(text, width, 0.0f, render::kLineCentre, true)
        .Align(render::kAlignCentre, render::kAlignCentre)
        .Transform(transform);
}

} // namespace

EpisodeCarousel::EpisodeCarousel(int index) : mIndex(index) {}

EpisodeCarousel::~EpisodeCarousel() = default;

void EpisodeCarousel::clampIndex()
{
    // The size becomes an int before 1 is taken off, so an empty strip gives -1, which max lifts
    // to 0; std::clamp needs an upper bound that is not below the lower one.
    mIndex = std::clamp(mIndex, 0, std::max(int(mPlates.size()) - 1, 0));
}

void EpisodeCarousel::beginDrag(float x, float y)
{
    mPhase = kDragging;
    mDragTime = 0.0f;
    mPointerX = x;
    mPointerY = y;
    if (mOnDragStarted)
    {
        mOnDragStarted->Invoke();
    }
}

void EpisodeCarousel::drag(float x, float y)
{
    if (mPhase != kDragging)
    {
        return;
    }
    // Moving the pointer left raises the offset: from 500 to 460 adds 40, towards the next plate.
    mOffset += mPointerX - x;
    mPointerX = x;
    mPointerY = y;
    const int count = int(mPlates.size());
    // A strip of one plate (or none) has nowhere to go.
    if (count < 2)
    {
        mOffset = 0.0f;
        return;
    }
    const float reach = float(count - 1) * kPitch;
    mOffset = std::clamp(mOffset, -reach, reach);
    // At either end the strip does not follow a pull outwards, so the offset drops back to 0.
    if ((mOffset < 0.0f && mIndex == 0) || (mOffset > 0.0f && mIndex == count - 1))
    {
        mOffset = 0.0f;
    }
}

void EpisodeCarousel::settle()
{
    // The phase is idle before the delegate runs, so a listener already sees the strip at rest.
    mPhase = kIdle;
    if (mOnSettled)
    {
        mOnSettled->Invoke();
    }
}

void EpisodeCarousel::slideHome()
{
    if (mOffset == 0.0f)
    {
        settle();
        return;
    }
    mPhase = mOffset > 0.0f ? kSlidingDown : kSlidingUp;
}

bool EpisodeCarousel::moveTowardsOffset()
{
    const int direction = mOffset > 0.0f ? 1 : -1;
    const int next = mIndex + direction;
    if (next < 0 || next >= int(mPlates.size()))
    {
        return false;
    }
    mIndex = next;
    if (mOnIndexChanged)
    {
        mOnIndexChanged->Invoke(mIndex);
    }
    // Taking one pitch off keeps the picture still while the index changes. With index 1 and
    // offset 100, plate 2 is drawn at 320 + 512 - 100 = 732; with index 2 and offset -220 it is at
    // 512 + 220 = 732 again, and then slides up to 512.
    mOffset -= float(direction) * kPitch;
    mPhase = direction > 0 ? kSlidingUp : kSlidingDown;
    return true;
}

void EpisodeCarousel::release()
{
    // Far means more than 80 pixels. A flick may be shorter but needs some offset, as its sign
    // gives the direction. When there is no plate that way, the strip slides back.
    const bool far = std::fabs(mOffset) > kPitch / 4.0f;
    const bool flick = mDragTime < kFlickTime && mOffset != 0.0f;
    if ((far || flick) && moveTowardsOffset())
    {
        return;
    }
    slideHome();
}

void EpisodeCarousel::step(int direction)
{
    if (mOnDragStarted)
    {
        mOnDragStarted->Invoke();
    }
    // The index is not checked here, so the caller must make sure there is a plate on that side. A
    // full pitch of offset leaves the old plate in the middle at first: after a step of +1 it is
    // drawn at -320 + 512 + 320 = 512.
    mIndex += direction;
    mPhase = direction < 0 ? kSlidingDown : kSlidingUp;
    mOffset = direction < 0 ? kPitch : -kPitch;
    if (mOnIndexChanged)
    {
        mOnIndexChanged->Invoke(mIndex);
    }
}

void EpisodeCarousel::update(float dt)
{
    mDragTime += dt;
    const float step = kSlideSpeed * dt;
    if (mPhase == kSlidingDown)
    {
        mOffset -= step;
        if (mOffset < 0.0f)
        {
            mOffset = 0.0f;
            settle();
        }
    }
    else if (mPhase == kSlidingUp)
    {
        mOffset += step;
        if (mOffset > 0.0f)
        {
            mOffset = 0.0f;
            settle();
        }
    }
}

void EpisodeCarousel::draw(render::Graphics* graphics, render::Font* titleFont,
                           const std::wstring& badgeText)
{
    for (size_t k = 0; k < mPlates.size(); ++k)
    {
        const EpisodePlate& plate = mPlates[k];
        const float x = float(int(k) - mIndex) * kPitch + kCentreX - mOffset;
        // The scale falls from 1 in the middle to 0.55 at 120 pixels away and stays there: 60
        // pixels give 0.775, and a resting neighbour at 320 has 0.55.
        const float s = 1.0f - kSideShrink * std::min(std::fabs(kCentreX - x) / 120.0f, 1.0f);
        drawCentredImage(graphics, plate.mPicture.get(), x, kCentreY, s);
        drawCentredImage(graphics, plate.mOverlay, x, kCentreY, s);
        if (titleFont != nullptr)
        {
            graphics->mFont = titleFont;
        }
        if (!plate.mText.empty())
        {
            graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
            drawCentredText(graphics, plate.mText, kTextWidth, x, kCentreY, 0.8f * s);
        }
        if (plate.mBadge != nullptr)
        {
            graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
            const float bx = x + 0.4f * kPitch * s;
            const float by = kCentreY - 180.0f * s;
            drawCentredImage(graphics, plate.mBadge, bx, by, s);
            drawCentredText(graphics, badgeText, kBadgeTextWidth, bx, by, s);
        }
    }
}
