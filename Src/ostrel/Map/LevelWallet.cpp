/*
 * Keeps the books of a level: money changes at once, while the displayed amount follows in small
 * steps from update(). Kills feed a chain that addKillReward() extends and that either a late kill
 * or update() settles into a bonus. Both rely on the same timer, which a kill sets back to 0. Gem
 * changes go through storeGems(), which refreshes the HUD and writes the new total to the progress
 * store.
 */
#include "Src/ostrel/Map/LevelWallet.h"

#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Progress/LevelResult.h"
#include "Src/ostrel/Progress/PlayerProgress.h"

#include <cstdlib>

LevelWallet::LevelWallet(HudPort& hud, PlayerProgress& progress) : mHud(hud), mProgress(progress)
{
}

void LevelWallet::reset()
{
    mMoney = 0;
    mDisplayedMoney = 0;
    mKillMoney = 0;
    mComboBonus = 0;
    mSpent = 0;
    mGemsCollected = 0;
    mLeakedStrength = 0;
    mLeakedCount = 0;
    // Dropped without a bonus, so a chain left from before pays nothing into the new level.
    mComboCount = 0;
}

void LevelWallet::addMoney(int amount)
{
    mMoney += amount;
    mHud.refreshCoinsText();
}

void LevelWallet::spendMoney(int amount)
{
    mSpent += amount;
    mMoney -= amount;
    mHud.refreshCoinsText();
}

void LevelWallet::storeGems()
{
    mHud.refreshGemsText();
    mProgress.setGems(mGems);
}

void LevelWallet::addGems(int amount)
{
    mGems += amount;
    mGemsCollected += amount;
    storeGems();
}

bool LevelWallet::spendGems(int amount)
{
    const bool paid = mGems >= amount;
    if (paid)
    {
        mGems -= amount;
    }
    // Runs after a refusal too, writing the unchanged total.
    storeGems();
    return paid;
}

// A chain of more than one counted kill pays about 1.3 gold per kill.
void LevelWallet::settleCombo()
{
    if (mComboCount > 1)
    {
        // Rounded to the nearest: two kills give 2.6 and pay 3, three give 3.9 and pay 4.
        const int bonus = int(float(mComboCount) * 1.3f + 0.5f);
        mComboBonus += bonus;
        mMoney += bonus;
    }
    mComboCount = 0;
}

void LevelWallet::addKillReward(int amount, const math::Point3&)
{
    if (mComboTimer <= mComboWindow)
    {
        ++mComboCount;
    }
    else
    {
        // The late kill itself is not counted, so two quick kills after it make a chain of two.
        settleCombo();
    }
    mKillMoney += amount;
    mMoney += amount;
    mComboTimer = 0.0f;
    mHud.refreshCoinsText();
}

void LevelWallet::update(float dt)
{
    if (mDisplayedMoney != mMoney)
    {
        const int difference = mMoney - mDisplayedMoney;
        // A difference of 10 shrinks to 6, 2, 1 and 0 in four updates; the small step near the end
        // prevents overshooting.
        const int step = std::abs(difference) >= 4 ? 4 : 1;
        mDisplayedMoney += difference > 0 ? step : -step;
        mHud.refreshCoinsText();
    }
    // The timer counts the seconds since the last kill, so a kill counts
    // into the chain only when it follows the previous one within the window.
    mComboTimer += dt;
    // Settles a chain that no further kill follows. The bonus reaches the displayed amount from
    // the next update on.
    if (mComboTimer > mComboWindow && mComboCount > 0)
    {
        settleCombo();
    }
}

void LevelWallet::getLevelResult(LevelResult& out, float lives, int mode) const
{
    // This is the money earned by kills, not their number.
    out.mKills = mKillMoney;
    out.mCombo = mComboBonus;
    out.mHealthBonus = int(lives * 100.0f);
    out.mGems = 0;
    out.mStars = 0;
    out.mMode = mode;
}
