/*
 * Routes a mouse release to the screen that is open and moves the game from one screen to the
 * next. onClick picks a handler by mScreenState, and the screen handlers work from the name, and
 * for episodes and levels the index, of the button under the cursor. The handler's answer tells
 * whether the HUD gets the release as well. Where one screen replaces another, the top window is
 * closed before the next is shown, while messages and name inputs open above the screen they came
 * from. Choices that outlive a click stay in members such as mReturnTo, mResultFollowUp and the
 * pending upgrade or build.
 */
#include "Src/ostrel/Controller/OstrelMap.h"

#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Ports/AppPort.h"
#include "Src/ostrel/Ports/BoardPort.h"
#include "Src/ostrel/Ports/CombatPort.h"
#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Ports/TutorialSink.h"
#include "Src/ostrel/Progress/GameMode.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <cmath>

namespace
{

constexpr size_t kMaxProfiles = 5;
constexpr float kGoldPerGem = 50.0f;

} // namespace

void OstrelMap::onClick(int x, int y)
{
    mServices.mTutorial->onMouseUp(x, y);
    // The state is read once, before the handler runs, so a click that changes the screen is not
    // handled a second time by the new screen's buttons.
    const bool passOn = mScreenState == kStatePlaying ? onPlayingClick(x, y) : onScreenClick(x, y);
    if (passOn)
    {
        // The HUD gets the release after the handler, so by now the window that was clicked may be
        // closed and another one open.
        mServices.mHud->onMouseUp(x, y);
        mServices.mHud->onMouseMove(-1, -1); // clears every hover
    }
}

// The screens' buttons by state; the answer is whether the release goes on
// to the HUD.
bool OstrelMap::onScreenClick(int x, int y)
{
    HudPort& hud = *mServices.mHud;
    // The button is looked up before any handler closes a window; afterwards the same point could
    // lie over a different button.
    const std::wstring name = hud.buttonNameAt(x, y);
    switch (mScreenState)
    {
    case kStateWon:
    case kStateLost:
        return onResultClick(name);
    case kStateIngameMenu:
        return onIngameMenuClick(name);
    case kStateEpisodeSelect:
        return onEpisodeSelectClick(name, hud.buttonIndexAt(x, y));
    case kStateLevelSelect:
        return onLevelSelectClick(name, hud.buttonIndexAt(x, y));
    case kStateMainMenu:
        return onMainMenuClick(name);
    case kStateShop:
        return onShopClick(name);
    case kStateUnlockMessage:
        if (name == L"ok")
        {
            hud.closeTopWindow();
            mScreenState = kStatePlaying;
            mServices.mBoard->showLevelTitle();
            // The speed goes back to normal before updateSpeedButtons runs, and the tutorial hears
            // of the closed window last, when the state is already kStatePlaying.
            mGameSpeed = 1.0f;
            updateSpeedButtons();
            mServices.mTutorial->onEvent(L"unlock_window_close");
        }
        return true;
    case kStateProfiles:
        return onProfilesClick(name);
    case kStateNewProfile:
        if (name == L"cancel")
        {
            hud.closeTopWindow();
            // onMainMenuClick leaves "mmenu" or "shop" in mReturnTo when it asks for a first
            // profile name, and both lead back to the main menu; any other value leads to the
            // profile list.
            mScreenState = mReturnTo == L"mmenu" || mReturnTo == L"shop" ? kStateMainMenu
                                                                         : kStateProfiles;
        }
        return true;
    case kStateMessage:
        if (name == L"ok")
        {
            hud.closeTopWindow();
            mScreenState = mMessageReturnState;
        }
        return true;
    case kStateGemExchange:
        return onGemExchangeClick(name);
    // States without a case, such as kStateRenameProfile, have no buttons handled here and leave
    // the release to the HUD.
    default:
        return true;
    }
}

bool OstrelMap::onResultClick(const std::wstring& name)
{
    HudPort& hud = *mServices.mHud;
    if (name == L"done" || name == L"close")
    {
        hud.closeTopWindow();
        hud.showShop(1);
        // With "game" as the return screen, "back_ac" in onShopClick matches no branch and closes
        // nothing; the way out of this shop is "return_ac", which carries out mResultFollowUp.
        shopReturnScreen() = L"game";
    }
    else if (name == L"restart")
    {
        restartLevel();
    }
    else if (name == L"menu")
    {
        hud.closeTopWindow();
        hud.showLevelSelect();
    }
    return true;
}

// Answers false for the buttons that are fully dealt with here, but true for "levels" and for a
// name it does not know, so those releases also reach the HUD.
bool OstrelMap::onIngameMenuClick(const std::wstring& name)
{
    HudPort& hud = *mServices.mHud;
    if (name == L"resume" || name == L"close")
    {
        // The game stays paused until the player presses play.
        mServices.mTutorial->show();
        hud.closeTopWindow();
        mScreenState = kStatePlaying;
    }
    else if (name == L"restart")
    {
        hud.closeTopWindow();
        restartLevel();
    }
    else if (name == L"mmenu")
    {
        hud.closeTopWindow();
        hud.showMainMenu();
    }
    else if (name == L"options")
    {
        mServices.mApp->openOptionsDialog();
    }
    else
    {
        if (name == L"levels")
        {
            hud.closeTopWindow();
            hud.showLevelSelect();
        }
        return true;
    }
    return false;
}

bool OstrelMap::onEpisodeSelectClick(const std::wstring& name, int index)
{
    HudPort& hud = *mServices.mHud;
    if (name == L"back")
    {
        hud.closeTopWindow();
        hud.showMainMenu();
        return false;
    }
    if (name == L"shop")
    {
        hud.closeTopWindow();
        hud.showShop(0);
        shopReturnScreen() = L"episodes";
        return false;
    }
    // An index of -1 means that no indexed button was hit. A click on an episode that is not
    // available changes nothing and is passed on to the HUD.
    if (index != -1 && mServices.mTables->getSetup().isEpisodeAvailable(index))
    {
        mEpisodeIndex = index;
        hud.closeTopWindow();
        hud.showLevelSelect();
    }
    return true;
}

bool OstrelMap::onLevelSelectClick(const std::wstring& name, int index)
{
    HudPort& hud = *mServices.mHud;
    PlayerProgress& progress = *mServices.mProgress;
    if (name == L"back")
    {
        hud.closeTopWindow();
        if (mGameMode == kHardcoreMode)
        {
            // Hardcore is set only in mGameMode, so the ordinary mode can be fetched from the
            // progress again. Back therefore first reloads the level screen in that mode, and a
            // further press leads to the episodes once mGameMode is no longer kHardcoreMode.
            mGameMode = progress.getGameMode();
            hud.showLevelSelect();
        }
        else
        {
            hud.showEpisodeSelect();
        }
        return true;
    }
    if (name == L"upgrade")
    {
        hud.closeTopWindow();
        hud.showShop(0);
        shopReturnScreen() = L"levels";
        return false;
    }
    if (name == L"unlocked_d")
    {
        hud.closeTopWindow();
        mGameMode = kHardcoreMode;
        hud.showLevelSelect();
        return false;
    }
    if (name == L"locked_d")
    {
        LocalStrings& strings = *LocalStrings::Instance();
        // The level screen is not closed first, so it is still there under the message;
        // kStateLevelSelect is handed over as the state that belongs to it.
        hud.showMessage(strings.get(L"HardcoreTitle"), strings.get(L"HardcoreUnlockMessage"),
                        kStateLevelSelect);
        progress.setEpisodeVisited(mEpisodeIndex, kHardcoreMode,
                                   mServices.mTables->getSetup().getHardcoreLevelCount(
                                       mEpisodeIndex));
        return false;
    }
    // A level button has an index but no name, which keeps named buttons from starting a level.
    // The mode is part of the question, so a level open in one mode can be closed in another.
    if (name.empty() && index != -1 && progress.isLevelOpen(mEpisodeIndex, index, mGameMode))
    {
        mLevelIndex = index;
        hud.closeTopWindow();
        startLevel();
        return false;
    }
    return true;
}

bool OstrelMap::onMainMenuClick(const std::wstring& name)
{
    HudPort& hud = *mServices.mHud;
    const bool noProfile = mServices.mProgress->getCurrentProfileName().empty();
    if ((name == L"play" || name == L"shop") && noProfile)
    {
        // The main menu window stays open under the name input, so a cancel needs to close only
        // the top window and set the state back.
        mReturnTo = name == L"play" ? L"mmenu" : L"shop";
        mScreenState = kStateNewProfile;
        hud.showNameInput();
    }
    else if (name == L"play")
    {
        hud.closeTopWindow();
        hud.showEpisodeSelect();
    }
    else if (name == L"shop")
    {
        hud.closeTopWindow();
        hud.showShop(0);
        shopReturnScreen() = L"mmenu";
    }
    else if (name == L"cloze")
    {
        mServices.mApp->quit();
    }
    else if (name == L"options")
    {
        mServices.mApp->openOptionsDialog();
    }
    else if (name == L"profile")
    {
        hud.closeTopWindow();
        hud.showProfiles();
    }
    return true;
}

// The shop has two exits: "back_ac" returns to the screen noted in shopReturnScreen() by whoever
// opened the shop, and "return_ac" carries out the follow-up left by a finished level.
bool OstrelMap::onShopClick(const std::wstring& name)
{
    HudPort& hud = *mServices.mHud;
    if (name == L"back_ac")
    {
        mServices.mTutorial->onEvent(L"shop_state_changed");
        const std::wstring& back = shopReturnScreen();
        if (back == L"mmenu")
        {
            hud.closeTopWindow();
            hud.showMainMenu();
        }
        else if (back == L"levels")
        {
            hud.closeTopWindow();
            hud.showLevelSelect();
        }
        else if (back == L"episodes")
        {
            hud.closeTopWindow();
            hud.showEpisodeSelect();
        }
        return false;
    }
    if (name == L"return_ac")
    {
        mServices.mTutorial->onEvent(L"shop_state_changed");
        hud.closeTopWindow();
        const int followUp = mResultFollowUp;
        // Cleared before the level is started, so the follow-up is used once and a value set
        // during the start is not overwritten. At -1 the button just closes the shop.
        mResultFollowUp = -1;
        if (followUp == 1)
        {
            restartLevel();
        }
        else if (followUp == 2)
        {
            hud.startNextLevel();
        }
    }
    return true;
}

bool OstrelMap::onProfilesClick(const std::wstring& name)
{
    HudPort& hud = *mServices.mHud;
    PlayerProgress& progress = *mServices.mProgress;
    if (name == L"create")
    {
        // With four profiles a fifth can still be made; with five the player gets the message
        // instead.
        if (progress.getProfileNames().size() < kMaxProfiles)
        {
            mScreenState = kStateNewProfile;
            hud.showNameInput();
        }
        else
        {
            LocalStrings& strings = *LocalStrings::Instance();
            hud.showMessage(strings.get(L"profiles_error"), strings.get(L"profiles_maxcount"),
                            kStateProfiles);
        }
    }
    else if (name == L"back" || name == L"confirm")
    {
        hud.closeTopWindow();
        hud.showMainMenu();
    }
    else if (name == L"rename" && !progress.getCurrentProfileName().empty())
    {
        mScreenState = kStateRenameProfile;
        hud.showNameInput();
    }
    return true;
}

// The gems make up for the missing gold, and the pending upgrade or build
// goes ahead; gems that cannot be spent give no gold.
bool OstrelMap::onGemExchangeClick(const std::wstring& name)
{
    HudPort& hud = *mServices.mHud;
    if (name == L"ok")
    {
        // mPendingTower decides both the price and the action below: when set, the upgrade is
        // meant, otherwise the build. It has to be null for a build to be carried out.
        const float price = mPendingTower != nullptr ? mPendingUpgradePrice : mPendingBuildPrice;
        // Rounded up to whole gems: a price of 120 gives 120 / 50 = 2.4, so 3 gems are spent and
        // 150 gold is added, while a price of 100 takes exactly 2 gems.
        const int gems = int(std::ceil(price / kGoldPerGem));
        if (mWallet->spendGems(gems))
        {
            mWallet->addMoney(gems * int(kGoldPerGem));
            if (mPendingTower != nullptr)
            {
                // The member is cleared before the upgrade starts, so a later exchange for a build
                // is not taken for this upgrade.
                TowerView* tower = mPendingTower;
                mPendingTower = nullptr;
                mServices.mCombat->upgradeTower(*tower, mPendingLevelId, mPendingUpgradePrice);
            }
            else if (const ObjectProto* proto = mServices.mTables->findProto(mPendingBuildId);
                     proto != nullptr && mPendingSpot != nullptr)
            {
                buildTower(*proto, *mPendingSpot);
            }
        }
        hud.closeTopWindow();
        mScreenState = kStatePlaying;
    }
    else if (name == L"cancel")
    {
        hud.closeTopWindow();
        mScreenState = kStatePlaying;
    }
    return true;
}
