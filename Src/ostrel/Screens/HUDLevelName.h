#pragma once

#include "Src/ostrel/Hud/HUDWindow.h"

#include <string>

class GameContext;

// The title card of a level: the episode's name above, "level_d" and the
// level's number below, fading in for 0.5 s, holding for 2 s and fading out
// for 0.5 s about the screen's centre; then it asks to be removed.
class HUDLevelName : public HUDWindow
{
public:
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kHoldTime = 2.0f;

    // For the controller's current episode, level and mode.
    HUDLevelName(const HudContext* context, const GameContext& game);

    void update(float dt) override;
    void draw(render::Graphics* graphics) override;

    // The card's opacity in its phase.
    float alpha() const;

    std::wstring mTitle;
    std::wstring mSubtitle;
    float mTimer = kFadeTime; // seconds left in the phase
    int mPhase = 0;           // 0 fading in, 1 holding, 2 fading out
};
