#pragma once

#include "Src/ostrel/Hud/HUD.h"

class OstrelMap;

// The HUD the board starts with while the game's screens are not bound: its
// first screen is the first level of the first episode, played at once.
class StartLevelHud : public HUD
{
public:
    StartLevelHud(OstrelMap& map, const HudContext* context) : HUD(context), mMap(map) {}

    // Episode 0, level 0.
    void showSplashScreens() override;

private:
    OstrelMap& mMap;
};
