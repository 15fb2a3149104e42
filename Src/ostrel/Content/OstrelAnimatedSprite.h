#pragma once

#include "Src/ostrel/Content/OstrelSprite.h"

#include <string>

// A one-shot or looping run of a description's root animation at 20 frames
// per second, fading out over the last 0.2 s of every run; a one-shot sprite
// dies when its run is over.
class OstrelAnimatedSprite : public OstrelSprite
{
public:
    static constexpr float kDefaultRate = 20.0f;

    explicit OstrelAnimatedSprite(const std::wstring& description);
    ~OstrelAnimatedSprite() override;

    // From now on the sprite is drawn at the target's position; null is
    // ignored.
    void follow(FollowTarget* target);

    // Nothing is drawn before the start delay has passed.
    void draw(render::Graphics* graphics) override;
    // Queues a copy of the current frame placed at the sprite's own position;
    // the copy does not own the picture.
    void queueSprite(FrameQueue* queue) override;
    void update(float dt) override;

private:
    // One run: frame count / rate.
    float getDuration() const;
};
