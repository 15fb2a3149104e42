/*
 * Gives the HUD a controller made of plain fields: the test sets them, the simple getters return
 * them as they are, and the setters write to the same fields, so a change made by the HUD is seen
 * by its next question. Starting a level is only logged in mCalls and alters no other field.
 */
#pragma once

#include "Src/ostrel/Ports/HudController.h"
#include "Src/ostrel/Progress/UpgradeList.h"

#include <set>
#include <string>
#include <vector>

namespace test
{

// The controller as the HUD sees it: values the test sets, and the level
// sequence's calls recorded in order ("startLevel").
class RecordingHudController : public HudController
{
public:
    int getScreenState() const override { return mScreenState; }
    void setScreenState(int state) override { mScreenState = state; }
    float getGameSpeed() const override { return mSpeed; }
    void setGameSpeed(float speed) override { mSpeed = speed; }
    float getLives() const override { return mLives; }
    float getMaxLives() const override { return mMaxLives; }
    int getMoney() const override { return mMoney; }
    int getGems() const override { return mGems; }
    int getMainWaveCount() const override { return mMainWaves; }
    int getFinishedMainWaves() const override { return mFinishedWaves; }
    bool hasAimedSpell() const override { return mAiming; }
    int getTowerCount() const override { return mTowers; }
    void setReturnScreen(const std::wstring& name) override { mReturnScreen = name; }
    void setMessageReturnState(int state) override { mMessageReturn = state; }
    int getEpisodeIndex() const override { return mEpisode; }
    int getLevelIndex() const override { return mLevel; }
    void setLevelIndex(int level) override { mLevel = level; }
    int getGameMode() const override { return mMode; }
    // Writes mMode alone; getStoredGameMode reads mStoredMode, so the two can differ after this
    // call.
    void setGameMode(int mode) override { mMode = mode; }
    int getStoredGameMode() override { return mStoredMode; }
    int getLevelCount() const override { return mLevelCount; }
    int getHardcoreLevelCount() const override { return mHardcoreCount; }
    void startLevel() override { mCalls.push_back("startLevel"); }
    const DataSheets* getSheets() const override { return mSheets; }
    const UpgradeList* getUpgrades() const override { return mUpgrades; }
    UpgradeState getUpgradeState() const override
    {
        // Both lambdas hold this and look into the sets when called, so ids added later count, and
        // the returned state must not be used once the controller is gone. With 5 in mBought, the
        // first answers 0 for 5 and -1 for 6; with mLocked empty, the second answers true for
        // every id.
        return UpgradeState{[this](int id) { return mBought.count(id) != 0 ? 0 : -1; },
                            [this](int id) { return mLocked.count(id) == 0; }};
    }

    int mScreenState = 0;
    float mSpeed = 1.0f;
    float mLives = 0.0f;
    float mMaxLives = 0.0f;
    int mMoney = 0;
    int mGems = 0;
    int mMainWaves = 0;
    int mFinishedWaves = 0;
    bool mAiming = false;
    int mTowers = 0;
    // Starts with a text of its own, so a name set to empty can be told from no call at all.
    std::wstring mReturnScreen = L"unset";
    int mMessageReturn = -1;
    int mEpisode = 0;
    int mLevel = 0;
    int mMode = 0;
    int mStoredMode = 0;
    int mLevelCount = 0;
    int mHardcoreCount = 0;
    const DataSheets* mSheets = nullptr;
    const UpgradeList* mUpgrades = nullptr;
    std::set<int> mBought; // upgrade ids bought at their first step
    std::set<int> mLocked; // object ids not unlocked
    std::vector<std::string> mCalls;
};

} // namespace test
