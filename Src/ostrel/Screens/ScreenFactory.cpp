/*
 * Builds a new window for each create call and hands its ownership to the caller. The factory
 * keeps no window and no state but a reference to the screens' context. Windows that need game
 * data get that whole context, while the simpler ones get just the HUD pointer read from it at the
 * moment of the call.
 */
#include "Src/ostrel/Screens/ScreenFactory.h"

#include "Src/ostrel/Screens/HUDEpisodeSelectIOS.h"
#include "Src/ostrel/Screens/HUDIngameMenu.h"
#include "Src/ostrel/Screens/HUDLevelResultWindow.h"
#include "Src/ostrel/Screens/HUDLevelSelect.h"
#include "Src/ostrel/Screens/HUDMainMenu.h"
#include "Src/ostrel/Screens/HUDModalInput.h"
#include "Src/ostrel/Screens/HUDModalMessage.h"
#include "Src/ostrel/Screens/HUDProfiles.h"
#include "Src/ostrel/Screens/HUDShopWindow.h"
#include "Src/ostrel/Screens/HUDUnlockMessage.h"
#include "Src/ostrel/Screens/OstrelSplashScreens.h"
#include "Src/ostrel/Screens/ScreenContext.h"

// Stores a reference, not a copy, so pointers set in the context later are seen by the next create
// call. No member is read here.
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
    return std::make_unique<HUDMainMenu>(mScreens.mHud);
}

std::unique_ptr<HUDWindow> ScreenFactory::createUnlockMessage(const std::vector<int>& ids)
{
    return std::make_unique<HUDUnlockMessage>(mScreens.mHud, ids);
}

// Needs the HUD port besides the HUD context, because the splash opens the main menu through it
// when it closes; with a null port it closes without doing so.
std::unique_ptr<HUDWindow> ScreenFactory::createSplashScreens()
{
    return std::make_unique<OstrelSplashScreens>(mScreens.mHud, mScreens.mHudPort);
}

std::unique_ptr<HUDWindow> ScreenFactory::createNameInput()
{
    return std::make_unique<HUDModalInput>(mScreens.mHud);
}

std::unique_ptr<HUDWindow> ScreenFactory::createMessage(const std::wstring& caption,
                                                        const std::wstring& text, int returnState)
{
    return std::make_unique<HUDModalMessage>(mScreens.mHud, caption, text, returnState);
}

std::unique_ptr<HUDWindow> ScreenFactory::createConfirmDialog(const std::wstring& caption,
                                                              const std::wstring& text)
{
    return std::make_unique<HUDModalDialog>(mScreens.mHud, caption, text);
}

std::unique_ptr<HUDWindow> ScreenFactory::createProfiles()
{
    return std::make_unique<HUDProfiles>(mScreens.mHud);
}

std::unique_ptr<HUDWindow> ScreenFactory::createIngameMenu()
{
    return std::make_unique<HUDIngameMenu>(mScreens.mHud);
}

HudWindowFactory::ResultWindow ScreenFactory::createResultWindow(bool victory)
{
    auto window = std::make_unique<HUDLevelResultWindow>(mScreens, victory);
    // Taken while the concrete type is still known, since the returned owner is a plain HUDWindow
    // pointer. Moving the unique_ptr leaves the object where it is, so filler stays valid, but
    // only as long as the window lives; it owns nothing.
    ResultWindowPort* filler = window.get();
    return ResultWindow{std::move(window), filler};
}
