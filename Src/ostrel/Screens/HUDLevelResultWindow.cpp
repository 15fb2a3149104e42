/*
 * Ends a level by working out its stars, saving its result and then playing the score lines one by
 * one. All the saving happens in the constructor, so the animation has no part in what is stored.
 * The phases are shared between two methods: update() handles the growing and skips empty lines,
 * while countUp(), called from draw(), counts the lines and moves on when each is full. Both go
 * through nextPhase(), which restarts the clock they measure by.
 */
#include "Src/ostrel/Screens/HUDLevelResultWindow.h"

#include "Core/Base/Log.h"
#include "Core/Render/Graphics.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Ports/GameContext.h"
#include "Src/ostrel/Ports/HudController.h"
#include "Src/ostrel/Ports/WorldEffects.h"
#include "Src/ostrel/Progress/LevelResult.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Screens/ScreenLayers.h"

#include <algorithm>
#include <cmath>

namespace
{

// A counted value as shown: rounded to the nearest whole number.
std::wstring counted(float value)
{
    // Adding a half before the cut rounds a value that is not negative: 12.4 gives 12 and 12.5
    // gives 13.
    return std::to_wstring(int(value + 0.5f));
}

} // namespace

int starsForLives(float lives, float maxLives)
{
    // Written as a negation so that a maximum that is not a number is caught too, before the
    // division.
    if (!(maxLives > 0.0f))
    {
        PV_LOG(L"A level ended with no lives to keep (maximum %f); it earns no stars\n") %
            maxLives;
        return 0;
    }
    // With a maximum of 20, 20 lives give 3 stars, 10 give 2, 9 give 1 and 0 gives none.
    const float kept = lives / maxLives;
    if (kept >= 1.0f)
    {
        return 3;
    }
    if (kept >= 0.5f)
    {
        return 2;
    }
    return kept > 0.0f ? 1 : 0;
}

HUDLevelResultWindow::HUDLevelResultWindow(const ScreenContext& context, bool victory)
    : HUDWindow(context.mHud, L"ostrel/ui_levelresult"), mScreens(context)
{
    mOffsetX = 0.0f;
    mOffsetY = 0.0f;
    mScale = 0.0f;
    mScreens.mEffects->finishSecondList();

    const HudController& controller = *mContext->mController;
    mStars = starsForLives(controller.getLives(), controller.getMaxLives());
    for (int i = 0; i < 3; ++i)
    {
        HUDWindow::setLayerVisible(L"star" + std::to_wstring(i), i < mStars);
    }

    const GameContext& game = *mScreens.mGame;
    const int episode = game.getEpisodeIndex();
    const int level = game.getLevelIndex();
    const int mode = game.getGameMode();
    // Read before the save below, so the best score is taken from the earlier record and this
    // run's total.
    const LevelResult stored = mScreens.mProgress->getLevelResult(episode, level, mode);
    LevelResult current;
    mScreens.mWallet->getLevelResult(current, controller.getLives(), mode);
    // A defeat is saved with no stars, whatever mStars and the star layers say.
    current.mStars = victory ? mStars : 0;
    // The wallet stored each gem as it was picked up; the level only keeps
    // their count.
    current.mGems = mScreens.mWallet->mGemsCollected;

    setText(L"gems", localised(L"gems") + L": 0");
    const int best = std::max(stored.mHigh, current.getTotal());
    setText(L"bestScore", localised(L"game_best_score") + std::to_wstring(best));
    mScreens.mProgress->saveLevelResult(episode, level, mode, current);
}

void HUDLevelResultWindow::setLayerVisible(const std::wstring& name, bool visible)
{
    HUDWindow::setLayerVisible(name, visible);
}

void HUDLevelResultWindow::setText(const std::wstring& anchor, const std::wstring& text,
                                   const std::wstring& font)
{
    // An empty font name is passed on as a null font, without a lookup on the board.
    HUDWindow::setText(anchor, text, font.empty() ? nullptr : boardFont(mContext, font));
}

void HUDLevelResultWindow::nextPhase(int phase)
{
    // Each phase measures from zero, so the clock must restart with every change.
    mState = phase;
    mElapsed = 0.0f;
}

void HUDLevelResultWindow::update(float dt)
{
    HUDWindow::update(dt);
    const LevelWallet& wallet = *mScreens.mWallet;
    // These checks are not chained with else, so a single update can run from growing straight to
    // the life bonus when there is nothing to count before it.
    if (mState == 0)
    {
        if (mElapsed > kGrowTime)
        {
            nextPhase(1);
        }
        // At 4 per second the scale reaches about 1 in the quarter second; phase 1 then sets it to
        // exactly 1, whatever the frame steps added up to.
        mScale += 4.0f * dt;
    }
    if (mState == 1)
    {
        mScale = 1.0f;
        mOffsetY = 0.0f;
        if (wallet.mKillMoney == 0)
        {
            HUDWindow::setText(L"goldBonus", L"");
            nextPhase(2);
        }
    }
    // Counting from 0 to 0 would only hold the window up for a second.
    if (mState == 2 && wallet.mComboBonus == 0)
    {
        nextPhase(3);
    }
}

void HUDLevelResultWindow::countUp(render::Graphics* graphics)
{
    const LevelWallet& wallet = *mScreens.mWallet;
    // Held at 1 so that a late frame shows the full value and not more.
    const float t = std::min(mElapsed, 1.0f);
    // A hundred points for each life, with fractions of a point dropped: 7.5 lives give 750.
    const float lifeBonus = std::floor(mContext->mController->getLives() * 100.0f);
    switch (mState)
    {
    case 0:
        // The window fades in as it grows: 0.1 s into the phase the opacity is 0.2.
        graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 2.0f * mElapsed);
        return;
    case 1:
        HUDWindow::setText(L"killScore", localised(L"game_kill_score") +
                                             counted(float(wallet.mKillMoney) * t));
        break;
    case 2:
        HUDWindow::setText(L"goldBonus", localised(L"game_combo_bonus") +
                                             counted(float(wallet.mComboBonus) * t));
        break;
    case 3:
        HUDWindow::setText(L"lifeBonus", localised(L"game_life_bonus") + counted(lifeBonus * t));
        break;
    case 4:
        HUDWindow::setText(L"totalScore",
                           localised(L"game_total_score") +
                               counted((lifeBonus + float(wallet.mKillMoney)) * t));
        break;
    default:
        return;
    }
    graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    // Checked after the line is set, so the last text written in a phase holds the full value.
    // Phase 4 leads to 5, where nothing is counted any more.
    if (mElapsed > kCountTime)
    {
        nextPhase(mState + 1);
    }
}

void HUDLevelResultWindow::draw(render::Graphics* graphics)
{
    // Must come first: it sets the texts and the colour that the window is then drawn with.
    countUp(graphics);
    HUDWindow::draw(graphics);
}
