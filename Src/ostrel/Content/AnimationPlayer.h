#pragma once

#include <string>

namespace render
{
class Graphics;
}

class OstrelFrameEntry;
class SpriteDescription;

// Plays one animation of a sprite description at a frame rate, placing each
// frame so that the description's anchor point lands on the given position.
// The run lasts as many frames as the description's root animation has.
class AnimationPlayer
{
public:
    static constexpr float kDefaultRate = 30.0f;

    // The description comes from the catalogue (loaded when it is not yet).
    // The anchor is the first "s_point" frame's corner, else (50, 30). A rate
    // that is not positive plays at defaultRate.
    AnimationPlayer(const std::wstring& description, const std::wstring& animation,
                    float defaultRate = kDefaultRate);

    // Advances the clock; it goes back to 0 once a run is over.
    void update(float dt);
    // The frame of the clock, placed for drawing at (x, y) turned by angle
    // degrees about the picture's centre; null when there is none. The
    // placement is written into the shared frame entry and holds until the
    // next player of the description asks for the same frame.
    OstrelFrameEntry* getCurrentFrame(float x, float y, float angle);
    // The current frame, centred, in the context's colour.
    void draw(render::Graphics* graphics, float x, float y, float angle);
    // The number of frames of the root animation.
    int getFrameCount() const;
    // The rate in use: mFps, or the default rate when mFps is not positive.
    float getRate() const;

    SpriteDescription* mDescription;
    std::wstring mAnimation;
    float mClock = 0.0f;
    float mAnchorX = 50.0f;
    float mAnchorY = 30.0f;
    float mFps = kDefaultRate;
    float mDefaultRate;
};
