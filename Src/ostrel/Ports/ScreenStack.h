#pragma once

// The HUD's window stack as the screens drive it themselves: the name entry
// closes itself and the menu below it, opens the next screen and refreshes
// the screen it returns to.
class ScreenStack
{
public:
    virtual ~ScreenStack() = default;

    // Deletes the top stacked window at once (without its onClose).
    virtual void closeTopWindow() = 0;
    // Rebuilds the texts and lists of the top stacked window.
    virtual void refreshTopWindow() = 0;
    virtual void showEpisodeSelect() = 0;
    // 0 from the menus, 1 after a level.
    virtual void showShop(int mode) = 0;
};
