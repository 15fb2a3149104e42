#pragma once

#include "Src/ostrel/Screens/HUDButtonWindow.h"

// The pause menu over a running level, on the layout "ostrel/data/ingame":
// every button in the title font, the caption "ingame_caption", and the
// picture "main_menu_ico" drawn above the buttons instead of with the other
// pictures.
class HUDIngameMenu : public HUDButtonWindow
{
public:
    explicit HUDIngameMenu(const HudContext* context);

    // The base (without the icon), the buttons, then the icon.
    void draw(render::Graphics* graphics) override;
    // The base and the buttons, without the board's pointer.
    void update(float dt) override;
};
