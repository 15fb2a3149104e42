#pragma once

#include "Src/ostrel/Hud/HUDWindow.h"
#include "Src/ostrel/Ports/ResultWindowPort.h"
#include "Src/ostrel/Screens/ScreenContext.h"

// Stars for the lives kept: all of them 3, at least half 2, fewer 1, none 0.
// Without a positive maximum there are none (with one log line).
int starsForLives(float lives, float maxLives);

// The window that ends a level, on victory and on defeat: it grows in about
// the screen's centre, counts the kill score, the combo bonus, the life
// bonus and the total up one after the other (a second each), shows the
// stars and the best score, and saves the level's result once, when it is
// made. Its phase is the window's state:
// 0 growing in (a quarter second), 1 kill score, 2 combo bonus, 3 life
// bonus, 4 total, 5 done.
class HUDLevelResultWindow : public HUDWindow, public ResultWindowPort
{
public:
    static constexpr float kGrowTime = 0.25f;
    static constexpr float kCountTime = 1.0f;

    HUDLevelResultWindow(const ScreenContext& context, bool victory);

    void update(float dt) override;
    // The counted line of the phase, then the window.
    void draw(render::Graphics* graphics) override;

    // The end of the level fills these in.
    void setLayerVisible(const std::wstring& name, bool visible) override;
    void setText(const std::wstring& anchor, const std::wstring& text,
                 const std::wstring& font) override;
    using HUDWindow::setText;

    int mStars = 0;

private:
    // Sets the line of the phase from the counted value and moves on after
    // the counting time.
    void countUp(render::Graphics* graphics);
    void nextPhase(int phase);

    ScreenContext mScreens;
};
