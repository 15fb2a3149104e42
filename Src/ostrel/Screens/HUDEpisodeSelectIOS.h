#pragma once

#include "Src/ostrel/Hud/HUDWindow.h"
#include "Src/ostrel/Screens/ScreenContext.h"

#include <memory>

class EpisodeCarousel;

// The screen on which the player picks an episode on a carousel of episode
// plates, dragged by the pointer or stepped by two arrows. A press on the
// middle plate or on "play" chooses an available episode. The "play" button
// fades out while the strip moves and back in once it settles.
class HUDEpisodeSelectIOS : public HUDWindow
{
public:
    enum Fade
    {
        kShown = 0,
        kFadingOut = 1,
        kHidden = 2,
        kFadingIn = 3,
    };
    static constexpr float kFadeSpeed = 4.0f;
    static constexpr int kDragTop = 176;
    static constexpr int kDragBottom = 574;

    explicit HUDEpisodeSelectIOS(const ScreenContext& context);
    ~HUDEpisodeSelectIOS() override;

    // The images, the carousel clipped to the middle, the buttons, the texts.
    void draw(render::Graphics* graphics) override;
    // The carousel, the arrows' visibility and the play button's fade.
    void update(float dt) override;
    void onMouseMove(int x, int y) override;
    void onMouseUp(int x, int y) override;
    // A press outside every button may drag the strip.
    void onMouseDown(int x, int y) override;
    // The index of an available episode chosen by "play" or by the middle
    // plate while the strip is still; the arrows step it. -1 otherwise.
    int buttonIndexAt(int x, int y) override;

    void onEpisodeChanged(int index);
    void onDragStarted();
    void onSettled();

    std::unique_ptr<EpisodeCarousel> mCarousel;
    int mPlayFade = kShown;
    float mPlayAlpha = 1.0f;
    bool mPressed = false;
    std::unique_ptr<OstrelFrameEntry> mLock;
    std::unique_ptr<OstrelFrameEntry> mNew;

private:
    void addPlate(int episode);
    void setEpisodeTitle(int index);
    void fadePlay(float dt);

    ScreenContext mScreens;
};
