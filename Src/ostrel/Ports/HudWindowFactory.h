#pragma once

#include <memory>
#include <string>
#include <vector>

class HUDWindow;
class ResultWindowPort;

// Makes the screens and modal windows that the HUD's show operations stack.
// Each window is made at the moment of the call, so a constructor that reads
// the screen state sees what the show operation set before it.
class HudWindowFactory
{
public:
    virtual ~HudWindowFactory() = default;

    virtual std::unique_ptr<HUDWindow> createEpisodeSelect() = 0;
    virtual std::unique_ptr<HUDWindow> createLevelSelect() = 0;
    virtual std::unique_ptr<HUDWindow> createShop(int mode) = 0;
    virtual std::unique_ptr<HUDWindow> createMainMenu() = 0;
    virtual std::unique_ptr<HUDWindow> createUnlockMessage(const std::vector<int>& ids) = 0;
    virtual std::unique_ptr<HUDWindow> createSplashScreens() = 0;
    virtual std::unique_ptr<HUDWindow> createNameInput() = 0;
    virtual std::unique_ptr<HUDWindow> createMessage(const std::wstring& caption,
                                                     const std::wstring& text,
                                                     int returnState) = 0;
    virtual std::unique_ptr<HUDWindow> createConfirmDialog(const std::wstring& caption,
                                                           const std::wstring& text) = 0;
    virtual std::unique_ptr<HUDWindow> createProfiles() = 0;

    // A level result window and the face through which the end of the level
    // fills it in (owned by the window).
    struct ResultWindow
    {
        std::unique_ptr<HUDWindow> mWindow;
        ResultWindowPort* mFiller = nullptr;
    };
    virtual ResultWindow createResultWindow(bool victory) = 0;
};
