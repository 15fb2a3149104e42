#pragma once

#include <string>
#include <vector>

namespace render
{
class Graphics;
}

class ResultWindowPort;

// The in-game HUD as the map and the level flow talk to it. The screens it
// shows set the controller's screen state themselves (level select 6, unlock
// message 11, message 16).
class HudPort
{
public:
    virtual ~HudPort() = default;

    // The counters read the controller's wallet, lives and waves again.
    virtual void refreshCoinsText() = 0;
    virtual void refreshGemsText() = 0;
    virtual void refreshLivesText() = 0;
    virtual void refreshWaveText() = 0;

    virtual void resetSpellCooldowns() = 0;
    // Deletes every spell button.
    virtual void clearSpellButtons() = 0;
    // Adds the button of the spell when the spell is unlocked.
    virtual void addSpellButton(int spellId) = 0;
    // Deletes every window stacked on the HUD.
    virtual void deleteStackedWindows() = 0;

    // Pushes a new level result window on the stack (the HUD owns it) and
    // gives it to the caller to fill in.
    virtual ResultWindowPort* pushResultWindow(bool victory) = 0;
    virtual void showUnlockMessage(const std::vector<int>& ids) = 0;
    // A modal message; its "ok" returns to the screen state given.
    virtual void showMessage(const std::wstring& caption, const std::wstring& text,
                             int returnState) = 0;
    virtual void showLevelSelect() = 0;

    // The board's first screen (the logo splash).
    virtual void showSplashScreens() = 0;
    // Keys and characters the board receives.
    virtual void forwardKeyDown(int key) = 0;
    virtual void forwardChar(int character) = 0;
    // The HUD itself, then its stacked windows of a pass (0 below the
    // context menu and the effects, 1 above everything).
    virtual void draw(render::Graphics* graphics) = 0;
    virtual void drawWindows(render::Graphics* graphics, int pass) = 0;
    // The blocks the tutorial sets: of the shop, of the HUD's buttons.
    virtual void setShopBlock(int value) = 0;
    virtual void setUiBlock(int value) = 0;
};
