/*
 * Turns a running clock into a placed frame: update moves the clock, getCurrentFrame picks and
 * places the frame, and draw shows it. The run's length comes from the root animation but the
 * pictures from mAnimation, so the two may differ in length.
 */
#include "Src/ostrel/Content/AnimationPlayer.h"

#include "Core/Base/StringUtils.h"
#include "Core/Render/Graphics.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Src/ostrel/Content/SpriteDescription.h"

#include <cmath>

AnimationPlayer::AnimationPlayer(const std::wstring& description, const std::wstring& animation,
                                 float defaultRate)
    : mDescription(OstrelResources::Instance()->getDescription(description)), mAnimation(animation),
      mDefaultRate(defaultRate)
{
    const SpriteDescription::FrameList* anchor = mDescription->getAnimation("s_point");
    if (anchor != nullptr && !anchor->empty())
    {
        mAnchorX = anchor->front()->mRect.x;
        mAnchorY = anchor->front()->mRect.y;
    }
}

void AnimationPlayer::update(float dt)
{
    mClock += dt;
    // With 60 frames at rate 30 the run ends at 2 seconds. Time past the end is dropped, not
    // carried into the next run.
    if (mClock >= float(getFrameCount()) / getRate())
    {
        mClock = 0.0f;
    }
}

OstrelFrameEntry* AnimationPlayer::getCurrentFrame(float x, float y, float angle)
{
    const SpriteDescription::FrameList* frames =
        mDescription->getAnimation(base::ToNarrowString(mAnimation, base::StringEncoding::Utf8));
    if (frames == nullptr || frames->empty())
    {
        return nullptr;
    }
    const double index = std::floor(double(getRate()) * double(mClock));
    // Written as a negation so that a NaN index fails too, before the cast. An animation shorter
    // than the run gives null for the rest of it.
    if (!(index >= 0.0 && index < double(frames->size())))
    {
        return nullptr;
    }
    OstrelFrameEntry* frame = (*frames)[std::size_t(index)].get();
    const math::Rect<float>& rect = frame->mRect;
    frame->mTransform.SetIdentity();
    if (angle != 0.0f)
    {
        frame->mTransform.RotateDegrees(angle);
    }
    // Moves the picture's centre, which draw anchors on. With x 200, anchor 50, rect.x 40 and
    // width 20, it lands at 200 - 50 + 40 + 10 = 200.
    frame->mTransform.Translate(x - mAnchorX + rect.x + rect.width / 2.0f,
                                y - mAnchorY + rect.y + rect.height / 2.0f);
    return frame;
}

void AnimationPlayer::draw(render::Graphics* graphics, float x, float y, float angle)
{
    OstrelFrameEntry* frame = getCurrentFrame(x, y, angle);
    if (frame == nullptr || frame->mImage == nullptr)
    {
        return;
    }
    graphics->DrawImage(frame->mImage)
        .Anchor(render::kAnchorCentre, render::kAnchorCentre)
        .Transform(frame->mTransform);
}

int AnimationPlayer::getFrameCount() const
{
    const SpriteDescription::FrameList* root = mDescription->getAnimation("");
    return root != nullptr ? int(root->size()) : 0;
}

// mFps starts at kDefaultRate, so mDefaultRate counts only once mFps is set to zero, a negative or
// a non-finite value.
float AnimationPlayer::getRate() const
{
    return std::isfinite(mFps) && mFps > 0.0f ? mFps : mDefaultRate;
}
