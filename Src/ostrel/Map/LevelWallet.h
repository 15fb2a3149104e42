#pragma once

#include "Core/Base/MathTypes.h"

class HudPort;
class LevelResult;
class PlayerProgress;

// The money and gems of the level being played, and the counters the result
// window reports. Kills in quick succession pay a combo bonus once the chain
// ends. Gems are the profile's: every change is stored there at once.
class LevelWallet
{
public:
    static constexpr float kComboWindow = 1.0f;

    // The HUD shows the counters; the progress store keeps the gems. Both
    // outlive the wallet.
    LevelWallet(HudPort& hud, PlayerProgress& progress);

    // Every counter of the level 0; the gems, the start money and the combo
    // timer stay.
    void reset();
    void addMoney(int amount);
    // No check: callers check the money first.
    void spendMoney(int amount);
    void addGems(int amount);
    // False, and the gems unchanged, when there are fewer than amount.
    bool spendGems(int amount);
    // Pays a kill; a kill within the combo window of the last one counts
    // into the combo, a later one settles it first.
    void addKillReward(int amount, const math::Point3& point);
    // Moves the coin counter towards the money and ends a combo whose window
    // has passed. Runs on the unscaled frame time.
    void update(float dt);
    // Kills, combo and life bonus of the level so far; the stars, gems and
    // best score are the caller's.
    void getLevelResult(LevelResult& out, float lives, int mode) const;

    int mDisplayedMoney = 0;
    int mKillMoney = 0;
    int mComboBonus = 0;
    int mSpent = 0;
    int mGemsCollected = 0;
    int mLeakedStrength = 0;
    int mLeakedCount = 0;
    int mStartMoney = 0;
    int mMoney = 0;
    int mGems = 0;
    float mComboWindow = kComboWindow;
    int mComboCount = 0;
    float mComboTimer = 0.0f;

private:
    void settleCombo();
    void storeGems();

    HudPort& mHud;
    PlayerProgress& mProgress;
};
