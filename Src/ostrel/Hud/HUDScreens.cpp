// The HUD's window stack, its show operations and the level sequence.

#include "Src/ostrel/Hud/HUD.h"

#include "Core/Base/Log.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Ports/HudController.h"
#include "Src/ostrel/Ports/HudWindowFactory.h"

// The window waits in mPending, so mWindows does not change while it is being walked and a window
// may open another from its own update. Null is dropped, which lets the show operations pass on a
// factory's result unchecked.
void HUD::pushWindow(std::unique_ptr<HUDWindow> window)
{
    if (window != nullptr)
    {
        mPending.push_back(std::move(window));
    }
}

// Only joined windows count: one still pending is not closed and appears later. The window is
// destroyed inside this call, so a window that closes itself this way must not touch its members
// afterwards.
void HUD::closeTopWindow()
{
    if (!mWindows.empty())
    {
        mWindows.pop_back();
    }
}

void HUD::refreshTopWindow()
{
    if (HUDWindow* top = getTopWindow())
    {
        top->refresh();
    }
}

// The pointer is borrowed and lasts until that window is closed or deleted. Pending windows are
// never the top.
HUDWindow* HUD::getTopWindow() const
{
    return mWindows.empty() ? nullptr : mWindows.back().get();
}

void HUD::drawWindows(render::Graphics* graphics, int pass)
{
    for (size_t i = 0; i < mWindows.size(); ++i)
    {
        // Stack order holds only within one pass; between passes, the order of the caller's calls
        // decides what lies on top.
        if (mWindows[i]->mDrawPass == pass)
        {
            mWindows[i]->draw(graphics);
        }
    }
}

void HUD::deleteStackedWindows()
{
    mWindows.clear();
    // Pending windows go too, or they would join the emptied stack at the next update. No onClose
    // is called for either list.
    mPending.clear();
}

HudWindowFactory* HUD::windows(const wchar_t* screen) const
{
    HudWindowFactory* factory = mContext != nullptr ? mContext->mWindows : nullptr;
    if (factory == nullptr)
    {
        PV_LOG(L"No window factory: the %s is not shown\n") % screen;
    }
    return factory;
}

void HUD::showEpisodeSelect()
{
    // The state is set before the factory runs, so it is already the new one while the window is
    // built. It changes even when there is no factory and nothing is shown.
    setScreenState(kEpisodeSelect);
    if (HudWindowFactory* factory = windows(L"episode select"))
    {
        pushWindow(factory->createEpisodeSelect());
    }
}

void HUD::showLevelSelect()
{
    setScreenState(kLevelSelect);
    if (HudWindowFactory* factory = windows(L"level select"))
    {
        pushWindow(factory->createLevelSelect());
    }
}

void HUD::showShop(int mode)
{
    setScreenState(kShop);
    if (HudWindowFactory* factory = windows(L"shop"))
    {
        pushWindow(factory->createShop(mode));
    }
}

void HUD::showMainMenu()
{
    setScreenState(kMainMenu);
    if (HudWindowFactory* factory = windows(L"main menu"))
    {
        pushWindow(factory->createMainMenu());
    }
}

void HUD::showUnlockMessage(const std::vector<int>& ids)
{
    if (HudWindowFactory* factory = windows(L"unlock message"))
    {
        pushWindow(factory->createUnlockMessage(ids));
    }
    // Here the state follows the window's creation, so the previous state is still in place while
    // the window is built.
    setScreenState(kUnlockMessage);
    if (mContext != nullptr && mContext->mController != nullptr)
    {
        // Speed 0 also halts the spell cooldowns, which are counted in game time.
        mContext->mController->setGameSpeed(0.0f);
    }
}

void HUD::showSplashScreens()
{
    if (HudWindowFactory* factory = windows(L"logo splash"))
    {
        pushWindow(factory->createSplashScreens());
    }
    setScreenState(kSplash);
}

void HUD::showNameInput()
{
    if (HudWindowFactory* factory = windows(L"name entry"))
    {
        pushWindow(factory->createNameInput());
    }
}

void HUD::showMessage(const std::wstring& caption, const std::wstring& text, int returnState)
{
    if (HudWindowFactory* factory = windows(L"message"))
    {
        pushWindow(factory->createMessage(caption, text, returnState));
    }
    setScreenState(kMessage);
    if (mContext != nullptr && mContext->mController != nullptr)
    {
        // The return state goes both to the window and to the controller; showConfirmDialog gives
        // it to the controller alone.
        mContext->mController->setMessageReturnState(returnState);
    }
}

void HUD::showConfirmDialog(const std::wstring& caption, const std::wstring& text,
                            int returnState)
{
    if (HudWindowFactory* factory = windows(L"confirmation"))
    {
        pushWindow(factory->createConfirmDialog(caption, text));
    }
    // A confirmation shares the message state, so the state alone does not tell the two apart.
    setScreenState(kMessage);
    if (mContext != nullptr && mContext->mController != nullptr)
    {
        mContext->mController->setMessageReturnState(returnState);
    }
}

void HUD::showProfiles()
{
    if (HudWindowFactory* factory = windows(L"profiles screen"))
    {
        pushWindow(factory->createProfiles());
    }
    setScreenState(kProfiles);
    if (mContext != nullptr && mContext->mController != nullptr)
    {
        mContext->mController->setReturnScreen(std::wstring());
    }
}

ResultWindowPort* HUD::pushResultWindow(bool victory)
{
    HudWindowFactory* factory = windows(L"level result");
    if (factory == nullptr)
    {
        return nullptr;
    }
    HudWindowFactory::ResultWindow result = factory->createResultWindow(victory);
    // Without a window the filler is not handed out either, so a caller that gets a pointer knows
    // a window was pushed.
    if (result.mWindow == nullptr)
    {
        return nullptr;
    }
    // The window is still pending when the caller receives the filler, so the results can be
    // filled in before its first update on the stack.
    pushWindow(std::move(result.mWindow));
    return result.mFiller;
}

void HUD::startNextLevel()
{
    if (mContext == nullptr || mContext->mController == nullptr)
    {
        return;
    }
    HudController& controller = *mContext->mController;
    // Levels count from 0: with 10 levels, finishing index 9 gives 10, which is not below the
    // count, so the episode select opens instead of a level.
    const int level = controller.getLevelIndex() + 1;
    controller.setLevelIndex(level);
    if (controller.getGameMode() == kHardcoreMode)
    {
        if (level >= controller.getHardcoreLevelCount())
        {
            // Hardcore mode is left before the episode select is created, so that screen is built
            // under the stored mode.
            controller.setGameMode(controller.getStoredGameMode());
            showEpisodeSelect();
            return;
        }
    }
    else if (level >= controller.getLevelCount())
    {
        showEpisodeSelect();
        return;
    }
    controller.startLevel();
}
