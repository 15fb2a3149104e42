#pragma once

#include <memory>

namespace render
{
class Graphics;
class Image;
} // namespace render

// One logo page of the start-up splash: 0.5 s fading in from black, 1.5 s
// holding, 0.5 s fading out to black. A page without a picture runs the same
// time and draws only the fade.
class SplashPage
{
public:
    enum Phase
    {
        kFadingIn = 0,
        kHolding = 1,
        kFadingOut = 2,
        kDone = 3,
    };
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kHoldTime = 1.5f;

    explicit SplashPage(std::unique_ptr<render::Image> image);
    ~SplashPage();
    SplashPage(const SplashPage&) = delete;
    SplashPage& operator=(const SplashPage&) = delete;

    // A phase ends once its time is strictly passed; the rest of that frame's
    // time is dropped.
    void update(float dt);
    // The picture centred on the visible canvas, under the fade's black cover
    // over the design area.
    void draw(render::Graphics* graphics) const;

    int getPhase() const { return mPhase; }
    float getTime() const { return mTime; }
    render::Image* getImage() const { return mImage.get(); }

private:
    std::unique_ptr<render::Image> mImage;
    int mPhase = kFadingIn;
    float mTime = 0.0f;
};
