#pragma once

#include <string>
#include <vector>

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
    // The main menu becomes the screen.
    virtual void showMainMenu() = 0;
};
