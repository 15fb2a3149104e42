#pragma once

#include "Src/ostrel/Screens/HUDButtonWindow.h"

#include <memory>
#include <vector>

namespace render
{
class ParticleEmitter;
}

// The title screen, on the layout "ostrel/main_menu": its music, four
// looping effects over the buttons, the greeting of the current player and
// the pictures of the controller's language only. A release anywhere on
// the strip at the bottom (721 <= y <= 1023) answers "profile", silently.
class HUDMainMenu : public HUDButtonWindow
{
public:
    explicit HUDMainMenu(const HudContext* context);
    ~HUDMainMenu() override;

    // The base, the buttons, then the effects.
    void draw(render::Graphics* graphics) override;
    // The base, the board's pointer, the buttons and the effects.
    void update(float dt) override;
    // Rebuilds the greeting.
    void refresh() override;
    // The buttons only.
    void onMouseMove(int x, int y) override;
    std::wstring buttonNameAt(int x, int y) override;

    // The effects that the effect library has, in their order.
    std::vector<std::unique_ptr<render::ParticleEmitter>> mEffects;

private:
    void startEffects();
};
