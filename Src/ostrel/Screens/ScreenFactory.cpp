#include "Src/ostrel/Screens/ScreenFactory.h"

#include "Core/Base/Log.h"
#include "Src/ostrel/Screens/HUDEpisodeSelectIOS.h"
#include "Src/ostrel/Screens/HUDLevelResultWindow.h"
#include "Src/ostrel/Screens/HUDLevelSelect.h"
#include "Src/ostrel/Screens/HUDShopWindow.h"
#include "Src/ostrel/Screens/OstrelSplashScreens.h"
#include "Src/ostrel/Screens/ScreenContext.h"

namespace
{

// A window the game has no class for yet.
std::unique_ptr<HUDWindow> missingWindow(const wchar_t* name)
{
    PV_LOG(L"The game has no %s window; nothing is shown\n") % name;
    return nullptr;
}

} // namespace

ScreenFactory::ScreenFactory(const ScreenContext& screens) : mScreens(screens)
{
}

std::unique_ptr<HUDWindow> ScreenFactory::createEpisodeSelect()
{
    return std::make_unique<HUDEpisodeSelectIOS>(mScreens);
}

std::unique_ptr<HUDWindow> ScreenFactory::createLevelSelect()
{
    return std::make_unique<HUDLevelSelect>(mScreens);
}

std::unique_ptr<HUDWindow> ScreenFactory::createShop(int afterLevel)
{
    return std::make_unique<HUDShopWindow>(mScreens, afterLevel);
}

std::unique_ptr<HUDWindow> ScreenFactory::createMainMenu()
{
    return missingWindow(L"main menu");
}

std::unique_ptr<HUDWindow> ScreenFactory::createUnlockMessage(const std::vector<int>&)
{
    return missingWindow(L"unlock message");
}

std::unique_ptr<HUDWindow> ScreenFactory::createSplashScreens()
{
    return std::make_unique<OstrelSplashScreens>(mScreens.mHud, mScreens.mHudPort);
}

std::unique_ptr<HUDWindow> ScreenFactory::createNameInput()
{
    return missingWindow(L"name input");
}

std::unique_ptr<HUDWindow> ScreenFactory::createMessage(const std::wstring&, const std::wstring&,
                                                        int)
{
    return missingWindow(L"message");
}

std::unique_ptr<HUDWindow> ScreenFactory::createConfirmDialog(const std::wstring&,
                                                              const std::wstring&)
{
    return missingWindow(L"confirmation");
}

std::unique_ptr<HUDWindow> ScreenFactory::createProfiles()
{
    return missingWindow(L"profiles");
}

std::unique_ptr<HUDWindow> ScreenFactory::createIngameMenu()
{
    return missingWindow(L"in-game menu");
}

HudWindowFactory::ResultWindow ScreenFactory::createResultWindow(bool victory)
{
    auto window = std::make_unique<HUDLevelResultWindow>(mScreens, victory);
    ResultWindowPort* filler = window.get();
    return ResultWindow{std::move(window), filler};
}
