#pragma once

#include "Src/ostrel/Ports/HudPort.h"

class OstrelMap;

// The HUD the board starts with while the game has no screens of its own:
// its first screen is the first level of the first episode, played at once;
// every other call does nothing.
class StartLevelHud : public HudPort
{
public:
    explicit StartLevelHud(OstrelMap& map) : mMap(map) {}

    void refreshCoinsText() override {}
    void refreshGemsText() override {}
    void refreshLivesText() override {}
    void refreshWaveText() override {}
    void resetSpellCooldowns() override {}
    void clearSpellButtons() override {}
    void addSpellButton(int) override {}
    void deleteStackedWindows() override {}
    ResultWindowPort* pushResultWindow(bool) override { return nullptr; }
    void showUnlockMessage(const std::vector<int>&) override {}
    void showMessage(const std::wstring&, const std::wstring&, int) override {}
    void showLevelSelect() override {}
    // Episode 0, level 0.
    void showSplashScreens() override;
    void forwardKeyDown(int) override {}
    void forwardChar(int) override {}
    void draw(render::Graphics*) override {}
    void drawWindows(render::Graphics*, int) override {}
    void setShopBlock(int) override {}
    void setUiBlock(int) override {}

private:
    OstrelMap& mMap;
};
