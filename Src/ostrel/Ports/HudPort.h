#pragma once

#include "Core/Base/MathTypes.h"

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

    // The screens and windows the controller's commands open; each sets the
    // controller's screen state itself.
    virtual void closeTopWindow() = 0;
    virtual void showEpisodeSelect() = 0;
    // Mode 1 after a level (with "return_ac"), 0 from the menus.
    virtual void showShop(int mode) = 0;
    virtual void showMainMenu() = 0;
    // The caller sets the state (new profile or rename) first.
    virtual void showNameInput() = 0;
    virtual void showConfirmDialog(const std::wstring& caption, const std::wstring& text,
                                   int returnState) = 0;
    virtual void showProfiles() = 0;
    // The next level of the episode, or the episode select after its last.
    virtual void startNextLevel() = 0;
    // A new in-game menu pushed on the window stack.
    virtual void pushIngameMenu() = 0;

    // What lies under a point: the name of the top window's button there
    // (empty for none), and the index of the spell button there (-1 none).
    virtual std::wstring buttonNameAt(int x, int y) = 0;
    virtual int buttonIndexAt(int x, int y) = 0;
    virtual void setButtonVisible(const std::wstring& name, bool visible) = 0;
    virtual math::Rect<float> buttonRect(const std::wstring& name) = 0;

    // The spell buttons by index.
    virtual int getSpellButtonCount() = 0;
    virtual int getSpellButtonSpellId(int index) = 0;
    virtual math::Point3 getSpellButtonPosition(int index) = 0;
    virtual void startSpellCooldown(int index) = 0;
    // What the tutorial lets the player press: 0 everything; higher values
    // hold back the speed and play buttons and the spells.
    virtual int getUiBlock() = 0;

    virtual void onMouseDown(int x, int y) = 0;
    virtual void onMouseUp(int x, int y) = 0;
    virtual void onMouseMove(int x, int y) = 0;
    virtual void onWheel(int delta) = 0;
    virtual void update(float dt) = 0;

    // The top stacked window rebuilds its texts and lists.
    virtual void refreshTopWindow() = 0;
    // The tutorial holds the shop still: its tabs, scroll bar and buttons
    // do nothing.
    virtual bool isShopBlocked() const = 0;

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
