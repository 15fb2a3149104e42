/*
 * Ends a level and shows its result. Victory and defeat both go through endLevel, which lets only
 * the first of them pass, stops the game, banks the gems still lying on the map and changes the
 * screen state. It then asks the HUD for a result window and fills its texts and layers by
 * outcome. The gems must reach the wallet before the window is filled, because the window reads
 * the total from there.
 */
#include "Src/ostrel/Controller/OstrelMap.h"

#include "Core/Sound/SoundSystem.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Ports/CombatPort.h"
#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Ports/ResultWindowPort.h"
#include "Src/ostrel/Progress/GameMode.h"

#include <span>

namespace
{

const wchar_t* const kVictoryFont = L"ostrel/data/fonts/main_42_3";
const wchar_t* const kDefeatFont = L"ostrel/data/fonts/main_42_2";

// The layers the result window hides, per outcome.
const wchar_t* const kHiddenOnVictory[] = {L"back_lose", L"diffictly_lose", L"defeat_label",
                                           L"victory_label"};
// Both outcomes hide both labels; the outcome is written as text into "levelResult" instead.
const wchar_t* const kHiddenOnDefeat[] = {L"back_win", L"diffictly", L"victory_label",
                                          L"defeat_label", L"star0", L"star1", L"star2"};

// The difficulty's name; hardcore mode has none.
std::wstring difficultyName(int mode)
{
    const wchar_t* const keys[] = {L"diff_easy", L"diff_normal", L"diff_hard"};
    // Modes 0 to 2 index the table; anything outside gives an empty name instead of reading past
    // its end.
    return mode >= 0 && mode < 3 ? LocalStrings::Instance()->get(keys[mode]) : std::wstring();
}

} // namespace

// Mode 0 gives -0.1 and mode 2 gives 0.1. Mode 1 and any other value, hardcore included, fall to
// the default of 0.
float OstrelMap::getDifficultyBonus() const
{
    switch (mGameMode)
    {
    case 0:
        return -0.1f;
    case 2:
        return 0.1f;
    default:
        return 0.0f;
    }
}

void OstrelMap::onVictory()
{
    endLevel(true);
}

void OstrelMap::onDefeat()
{
    endLevel(false);
}

// Only a level being played ends, once: a defeat and a victory in the same
// frame give the one that came first.
void OstrelMap::endLevel(bool victory)
{
    if (mScreenState != kStatePlaying)
    {
        return;
    }
    mGameSpeed = 0.0f;
    updateSpeedButtons();
    mResultFollowUp = victory ? 2 : 1;
    mWallet->addGems(mServices.mCombat->takeLyingPickUps());
    // Leaving the playing state is what makes a second call return at the check above.
    mScreenState = victory ? kStateWon : kStateLost;
    SoundSystem::Instance()->PlayMusic(std::string());
    w7::SoundTags::Instance()->play(victory ? L"winSound" : L"loseSound");
    // The HUD may return no window; the level has still ended, with state, gems and sound already
    // settled.
    if (ResultWindowPort* window = mServices.mHud->pushResultWindow(victory))
    {
        fillResultWindow(*window, victory);
    }
}

void OstrelMap::fillResultWindow(ResultWindowPort& window, bool victory)
{
    using Layers = std::span<const wchar_t* const>;
    // The two tables differ in length, so a span brings them to one type for the loop.
    for (const wchar_t* layer : victory ? Layers(kHiddenOnVictory) : Layers(kHiddenOnDefeat))
    {
        window.setLayerVisible(layer, false);
    }
    if (!victory)
    {
        window.setLayerVisible(L"diffictly_lose", true);
    }

    LocalStrings& strings = *LocalStrings::Instance();
    window.setText(L"levelResult", strings.get(victory ? L"game_win" : L"game_lose"),
                   victory ? kVictoryFont : kDefeatFont);
    if (victory)
    {
        // The key uses the index counted from 0, the visible text counts from 1. Episode 2, level
        // 4 in hardcore mode looks up "episodeHardcore2" and shows that name followed by "3 - 5".
        const std::wstring episodeKey =
            (mGameMode == kHardcoreMode ? L"episodeHardcore" : L"episode") +
            std::to_wstring(mEpisodeIndex);
        window.setText(L"levelName",
                       strings.get(episodeKey) + L" " + std::to_wstring(mEpisodeIndex + 1) +
                           L" - " + std::to_wstring(mLevelIndex + 1),
                       std::wstring());
    }
    window.setText(L"gameName", difficultyName(mGameMode), std::wstring());
    window.setText(L"killScore", strings.get(L"game_kill_score") + L"0", std::wstring());
    // A defeat has no gold bonus, so the line is blanked.
    window.setText(L"goldBonus", victory ? strings.get(L"game_combo_bonus") + L"0" : std::wstring(),
                   std::wstring());
    window.setText(L"lifeBonus", strings.get(L"game_life_bonus") + L"0", std::wstring());
    window.setText(L"totalScore", strings.get(L"game_total_score") + L"0", std::wstring());
    window.setText(L"gems", strings.get(L"gems") + L": " + std::to_wstring(mWallet->mGemsCollected),
                   std::wstring());
}
