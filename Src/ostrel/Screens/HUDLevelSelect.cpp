/*
 * Shows the current episode's levels as plates and lets the player change the difficulty or see
 * the way to the hardcore levels. The constructor builds the fixed parts once from the layout; the
 * plates are built separately by rebuildPlates(), because a new mode changes them all. A tab press
 * stores the mode and rebuilds, and everything that follows reads it back through mode(). The
 * screen draws the plates itself after the window, while the title and the badge hang on the
 * board's root layer and must be taken off it when the screen goes.
 */
#include "Src/ostrel/Screens/HUDLevelSelect.h"

#include "Core/Base/Log.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Src/ostrel/Content/LayoutEntries.h"
#include "Src/ostrel/Content/OstrelButtonFrame.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Hud/HUDTabStrip.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Ports/BoardPort.h"
#include "Src/ostrel/Ports/GameContext.h"
#include "Src/ostrel/Ports/HudController.h"
#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Progress/GameMode.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Screens/HUDLevelPlate.h"
#include "Src/ostrel/Screens/ScreenLayers.h"
#include "Src/ostrel/Tables/SetupTable.h"

namespace
{

constexpr float kTitleWidth = 1024.0f;
constexpr float kHardcoreButtonX = 857.0f;
constexpr float kHardcoreButtonY = 448.0f;
// The event of the profile that records the hardcore notice as seen.
constexpr int kHardcoreNoticeEvent = 0;

// The names that HUDLevelPlate and the "new" badge rely on; the list serves only the check made
// when the screen opens, so a new plate picture has to be added here too.
const wchar_t* const kPlateLayers[] = {L"plate/super",      L"plate/complete",
                                       L"plate/incomplete", L"plate/locked",
                                       L"plate/new",        L"stars_plate/plate",
                                       L"stars_plate/star"};

// A layout without the button is accepted and nothing changes.
void setButtonVisible(const HUDWindow& window, const wchar_t* name, bool visible)
{
    if (OstrelButtonFrame* button = window.findButton(name))
    {
        button->mVisible = visible;
    }
}

} // namespace

HUDLevelSelect::HUDLevelSelect(const ScreenContext& context)
    : HUDWindow(context.mHud), mScreens(context)
{
    loadLayout(L"ostrel/level_select");
    playMusic(L"ostrel/data/music/main_menu.ogg");
    mFont = boardFont(mContext, kFontMain42Condensed);
    mContext->mController->setReturnScreen(L"levels");

    const int episode = mScreens.mGame->getEpisodeIndex();
    const bool hardcore = mode() == kHardcoreMode;
    mEpisodeTitle = makeCentredText(mContext, hardcore ? kFontMain42Condensed : kFontTitle,
                                    episodeTitle(episode, mode()), kTitleWidth);
    // The layout's text layer only marks the place; the title is centred on the middle of its
    // rectangle.
    if (const base::ImageInfo* anchor = findPsdLayer(mLayout.get(), L"text/episode"))
    {
        mEpisodeTitle->SetPosition(anchor->mRect.x + anchor->mRect.width * 0.5f,
                                   anchor->mRect.y + anchor->mRect.height * 0.5f, 0.0f);
    }
    else
    {
        PV_LOG(L"ostrel/level_select has no text/episode; the episode title is not shown\n");
        mEpisodeTitle->mVisible = false;
    }

    placeHardcoreButtons(episode);
    setLayerVisible(L"skulls", hardcore);
    setText(L"gems", std::to_wstring(mScreens.mProgress->getGems()));

    // In hardcore mode the list stays empty: the strip still exists, so update() and the mouse
    // methods can use it without a check, but it has no tabs.
    std::vector<std::wstring> names;
    if (!hardcore)
    {
        names = {L"level_tab_0", L"level_tab_1", L"level_tab_2"};
    }
    mTabs = std::make_unique<HUDTabStrip>(mContext, mLayout.get(), names,
                                          std::vector<bool>(names.size(), true));
    if (!hardcore)
    {
        // The tab's index is the mode's number, the same rule that onMouseDown() uses.
        mTabs->select(mode());
    }

    if (layer::Layer* root = mContext->mBoard->getRootLayer())
    {
        root->AddChild(mEpisodeTitle.get());
    }
    reportMissingPlateLayers();
    // The plates must be built before the episode is marked as visited below. They compare their
    // numbers with the old count, and with the new one no level would get its badge on this visit.
    rebuildPlates();

    const SetupTable& setup = *mScreens.mSetup;
    mScreens.mProgress->setEpisodeVisited(episode, mode(),
                                          hardcore ? setup.getHardcoreLevelCount(episode)
                                                   : setup.getLevelCount(episode));
}

HUDLevelSelect::~HUDLevelSelect()
{
    // The root layer outlives this screen, so the layers are taken off it before the members that
    // own them are destroyed.
    detachLayer(mEpisodeTitle.get());
    detachLayer(mBadgeImage.get());
}

int HUDLevelSelect::mode() const
{
    // Asked anew on each call, so a mode set by a tab counts at once.
    return mScreens.mGame->getGameMode();
}

void HUDLevelSelect::placeHardcoreButtons(int episode)
{
    const SetupTable& setup = *mScreens.mSetup;
    // Already among the hardcore levels: neither way in is needed, and the "upgrade" button goes
    // as well.
    if (mode() == kHardcoreMode)
    {
        for (const wchar_t* name : {L"locked_d", L"unlocked_d", L"upgrade"})
        {
            setButtonVisible(*this, name, false);
        }
        return;
    }
    const int hardcoreLevels = setup.getHardcoreLevelCount(episode);
    // An episode without hardcore levels offers no way in and gets no badge.
    if (hardcoreLevels < 1)
    {
        setButtonVisible(*this, L"locked_d", false);
        setButtonVisible(*this, L"unlocked_d", false);
        return;
    }
    const bool completed = setup.isEpisodeCompleted(episode);
    // Both buttons share one place, since just one of them is shown: the open one once the episode
    // is completed, the locked one until then.
    for (const wchar_t* name : {L"locked_d", L"unlocked_d"})
    {
        if (OstrelButtonFrame* button = findButton(name))
        {
            button->mRect.x = kHardcoreButtonX;
            button->mRect.y = kHardcoreButtonY;
        }
    }
    setButtonVisible(*this, L"unlocked_d", completed);
    setButtonVisible(*this, L"locked_d", !completed);

    // The badge stays until the hardcore levels have been visited in full: with 10 levels, a count
    // of 0 shows it and 10 does not. It does not depend on whether the button is locked.
    if (mScreens.mProgress->getEpisodeVisited(episode, kHardcoreMode) >= hardcoreLevels)
    {
        return;
    }
    NewBadge badge = makeNewBadge(mContext, mLayout.get());
    mBadgeImage = std::move(badge.mImage);
    mBadgeText = std::move(badge.mText);
    // The same offset from the corner as on the plates, here giving 907 and 428.
    mBadgeImage->SetPosition(kHardcoreButtonX + 50.0f, kHardcoreButtonY - 20.0f, -1.0f);
    if (layer::Layer* root = mContext->mBoard->getRootLayer())
    {
        root->AddChild(mBadgeImage.get());
    }
}

void HUDLevelSelect::reportMissingPlateLayers()
{
    // Gathered into one line, as in "plate/new, stars_plate/star", and written when the screen
    // opens, not for each plate.
    std::wstring missing;
    for (const wchar_t* name : kPlateLayers)
    {
        if (findPsdLayer(mLayout.get(), name) == nullptr)
        {
            missing += (missing.empty() ? L"" : L", ") + std::wstring(name);
        }
    }
    if (!missing.empty())
    {
        PV_LOG(L"ostrel/level_select lacks %s; the plates are drawn without them\n") % missing;
    }
}

void HUDLevelSelect::rebuildPlates()
{
    // The old plates are destroyed here, so no pointer to a plate may be kept across a rebuild.
    // The new ones start unhovered at full scale until the pointer moves again.
    mPlates.clear();
    const int episode = mScreens.mGame->getEpisodeIndex();
    const SetupTable& setup = *mScreens.mSetup;
    const int count = mode() == kHardcoreMode ? setup.getHardcoreLevelCount(episode)
                                              : setup.getLevelCount(episode);
    // A single count for the episode and mode; each plate decides from it whether it is new.
    const int visited = mScreens.mProgress->getEpisodeVisited(episode, mode());
    for (int level = 0; level < count; ++level)
    {
        mPlates.push_back(std::make_unique<HUDLevelPlate>(mScreens, mLayout.get(), episode, level,
                                                          mode(), visited));
    }
}

void HUDLevelSelect::draw(render::Graphics* graphics)
{
    HUDWindow::draw(graphics);
    for (const auto& plate : mPlates)
    {
        // The plates are not on the board's root layer, so without this call they would not
        // appear.
        plate->mRoot->Draw(graphics);
    }
}

void HUDLevelSelect::update(float dt)
{
    HUDWindow::update(dt);
    for (const auto& plate : mPlates)
    {
        plate->animate(dt);
    }
    mTabs->update(dt);

    PlayerProgress& progress = *mScreens.mProgress;
    if (mode() == kHardcoreMode && !progress.isEventSeen(kHardcoreNoticeEvent))
    {
        // Marked as seen before the message is shown, so the next update does not open it again.
        progress.setEventSeen(kHardcoreNoticeEvent);
        mScreens.mHudPort->showMessage(localised(L"HardcoreTitle"),
                                       localised(L"HardcoreDescMessage"),
                                       mContext->mController->getScreenState());
    }
}

void HUDLevelSelect::onMouseMove(int x, int y)
{
    HUDWindow::onMouseMove(x, y);
    for (const auto& plate : mPlates)
    {
        // Locked plates are left out and keep their hover flag false, so they do not pulse.
        if (plate->mOpen)
        {
            plate->mHovered = plate->contains(x, y);
        }
    }
    mTabs->onMouseMove(x, y);
}

void HUDLevelSelect::onMouseDown(int x, int y)
{
    const int tab = mTabs->click(x, y);
    // Nothing is stored when the press missed the tabs, and hardcore mode is not left through
    // them.
    if (tab == -1 || mode() == kHardcoreMode)
    {
        return;
    }
    // The store keeps the player's mode; the controller plays in it.
    mScreens.mProgress->setGameMode(tab);
    mScreens.mGame->setGameMode(tab);
    w7::SoundTags::Instance()->play(L"simple");
    // Needed at once, since the level count, stars, locks and badges all belong to the mode.
    rebuildPlates();
}

int HUDLevelSelect::buttonIndexAt(int x, int y)
{
    for (const auto& plate : mPlates)
    {
        // Tests the point itself and not the hover flag, so a press counts even when no pointer
        // move came before it.
        if (plate->contains(x, y))
        {
            return plate->mLevel;
        }
    }
    return -1;
}
