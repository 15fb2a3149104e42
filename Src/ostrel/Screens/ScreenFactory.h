#pragma once

#include "Src/ostrel/Ports/HudWindowFactory.h"

struct ScreenContext;

// The windows of the HUD's show operations: the progress screens and the
// result window over the screens' context, the menus, dialogs, profiles,
// unlock message and logo splash over the HUD's context.
class ScreenFactory : public HudWindowFactory
{
public:
    // The context is the game's and outlives the factory; its members may
    // be set after the factory was made, before the first window.
    explicit ScreenFactory(const ScreenContext& screens);

    std::unique_ptr<HUDWindow> createEpisodeSelect() override;
    std::unique_ptr<HUDWindow> createLevelSelect() override;
    std::unique_ptr<HUDWindow> createShop(int afterLevel) override;
    std::unique_ptr<HUDWindow> createMainMenu() override;
    std::unique_ptr<HUDWindow> createUnlockMessage(const std::vector<int>& ids) override;
    std::unique_ptr<HUDWindow> createSplashScreens() override;
    std::unique_ptr<HUDWindow> createNameInput() override;
    std::unique_ptr<HUDWindow> createMessage(const std::wstring& caption, const std::wstring& text,
                                             int returnState) override;
    std::unique_ptr<HUDWindow> createConfirmDialog(const std::wstring& caption,
                                                   const std::wstring& text) override;
    std::unique_ptr<HUDWindow> createProfiles() override;
    std::unique_ptr<HUDWindow> createIngameMenu() override;
    ResultWindow createResultWindow(bool victory) override;

private:
    const ScreenContext& mScreens;
};
