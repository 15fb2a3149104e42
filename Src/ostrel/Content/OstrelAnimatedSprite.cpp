/*
 * Plays a description's root animation through an AnimationPlayer while a clock of its own decides
 * on fading, looping and death. update moves the clock, then the player; draw derives the opacity
 * from the clock and picks the position. queueSprite is the other way to the screen: it hands a
 * copied frame to a draw list, without fade or follow target.
 */
#include "Src/ostrel/Content/OstrelAnimatedSprite.h"

#include "Core/Render/Graphics.h"
#include "Src/ostrel/Content/AnimationPlayer.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Ports/FollowTarget.h"
#include "Src/ostrel/Ports/FrameQueue.h"

#include <algorithm>

namespace
{

constexpr float kFadeSeconds = 0.2f;

} // namespace

OstrelAnimatedSprite::OstrelAnimatedSprite(const std::wstring& description)
{
    mPlayer = std::make_unique<AnimationPlayer>(description, std::wstring(), kDefaultRate);
    mPlayer->mFps = kDefaultRate;
}

OstrelAnimatedSprite::~OstrelAnimatedSprite() = default;

void OstrelAnimatedSprite::follow(FollowTarget* target)
{
    // Null keeps an earlier target, so following cannot be switched off here.
    if (target != nullptr)
    {
        mFollow = target;
    }
}

float OstrelAnimatedSprite::getDuration() const
{
    // 40 frames at a rate of 20 give 2 s; the rate must not be zero.
    return float(mPlayer->getFrameCount()) / mPlayer->getRate();
}

void OstrelAnimatedSprite::update(float dt)
{
    mClock += dt;
    mStartDelay -= dt;
    const float frames = float(mPlayer->getFrameCount());
    // The run ends when the clock enters its last frame: with 40 frames at 20 per second that is
    // past 1.95 s, not 2 s. The clock also runs during the start delay.
    if (frames - 1.0f < mClock * mPlayer->getRate())
    {
        if (mLooping)
        {
            mClock -= getDuration();
            mStartDelay = 0.0f;
        }
        else
        {
            mAlive = false;
        }
    }
    if (mStartDelay <= 0.0f)
    {
        mPlayer->update(dt);
    }
}

void OstrelAnimatedSprite::draw(render::Graphics* graphics)
{
    const float left = getDuration() - mClock;
    if (left < kFadeSeconds)
    {
        // With 0.1 s left the opacity is 0.5. The clamp covers a clock that has passed the
        // duration.
        graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, std::clamp(left / kFadeSeconds, 0.0f, 1.0f));
    }
    if (mStartDelay < 0.0f)
    {
        float x = mX;
        float y = mY;
        if (mFollow != nullptr)
        {
            const math::Point3 position = mFollow->getDrawPosition();
            x = position.x;
            y = position.y;
        }
        mPlayer->draw(graphics, x, y, 0.0f);
    }
    // Resets the shared drawing colour, or whatever is drawn next would inherit the fade.
    graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

void OstrelAnimatedSprite::queueSprite(FrameQueue* queue)
{
    OstrelFrameEntry* frame = mPlayer->getCurrentFrame(mX, mY, 0.0f);
    if (queue == nullptr || frame == nullptr)
    {
        return;
    }
    // The frame entry belongs to the description and is shared by every
    // sprite of it; the draw list deletes what it is given.
    auto* copy = new OstrelFrameEntry(*frame);
    // Otherwise deleting the copy could also delete the picture that the description's frame still
    // points to.
    copy->mOwnsImage = false;
    queue->queueFrameEntry(copy);
}
