#pragma once

#include "Core/File/Profiles.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Progress/UnlockTable.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Screens/ScreenContext.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Tests/Src/ostrel/Fakes/RecordingAppPort.h"
#include "Tests/Src/ostrel/Fakes/RecordingGameContext.h"
#include "Tests/Src/ostrel/Fakes/RecordingHud.h"
#include "Tests/Src/ostrel/Fakes/RecordingHudController.h"
#include "Tests/Src/ostrel/Fakes/RecordingTabStrip.h"
#include "Tests/Src/ostrel/Fakes/RecordingTutorialSink.h"
#include "Tests/Src/ostrel/Fakes/RecordingWorldEffects.h"
#include "Tests/Src/ostrel/Fakes/UserDataRoot.h"
#include "Tests/Src/ostrel/Hud/HudFixture.h"

#include <memory>
#include <string>

namespace test
{

// The progress screens over the real progress store, setup table, upgrade
// list, unlock table and level wallet, read from a temporary data root and a
// per-user folder whose profiles.xml holds one current profile; fakes for
// the HUD, the controller, the tutorial, the effects and the tab strips.
// Tests write their data, then Start.
class ScreenTest : public HudTest
{
protected:
    static constexpr const char* kProfile = "Player01234567890123456789";

    void SetUp() override
    {
        HudTest::SetUp();
        mData.Write("ostrel/strings.csv", "episode0;Meadow\n"
                                          "episode1;Snowfield\n"
                                          "episode2;Ashlands\n"
                                          "episodeHardcore0;Meadow Hard\n"
                                          "episodeHardcore1;Snowfield Hard\n"
                                          "level_d;Level\n"
                                          "episodeSelectNew;new\n"
                                          "comingSoon;Soon\n"
                                          "unlockEpisodeText;Needs %d stars\n"
                                          "episodes_caption;Episodes\n"
                                          "gems;Gems\n"
                                          "game_kill_score;Kills:\n"
                                          "game_combo_bonus;Combo:\n"
                                          "game_life_bonus;Lives:\n"
                                          "game_total_score;Total:\n"
                                          "game_best_score;Best:\n"
                                          "HardcoreTitle;Hardcore\n"
                                          "HardcoreDescMessage;One life\n"
                                          "shop;Shop\n");
        mContext.mController = &mController;
        mController.mMaxLives = 20.0f;
    }
    void TearDown() override
    {
        Stop();
        HudTest::TearDown();
    }

    // Episode rows "episode;levels;hardcore levels;stars required;".
    void WriteSetup(const std::string& rows) const { mData.Write("ostrel/setup_sheet.csv", rows); }
    void WriteUpgrades(const std::string& xml) const { mData.Write("ostrel/upgrades.xml", xml); }
    // The current profile's elements (and attributes) in profiles.xml.
    void WriteProfile(const std::string& elements, const std::string& attributes = "") const
    {
        mUser.WriteProfiles(std::string("<Profiles currentProfile=\"") + kProfile +
                            "\"><Profile name=\"" + kProfile + "\" " + attributes + ">" +
                            elements +
                            "</Profile></Profiles>");
    }
    bool Saved(const std::string& text) const
    {
        return mUser.ReadProfiles().find(text) != std::string::npos;
    }

    void Start()
    {
        if (!mUser.Exists("profiles.xml"))
        {
            WriteProfile("");
        }
        mUser.Apply();
        mTables = std::make_unique<GameTables>();
        mTables->load();
        mUpgrades = std::make_unique<UpgradeList>(L"ostrel/upgrades.xml");
        file::Profiles::Instance()->Load();
        mProgress = std::make_unique<PlayerProgress>(mGame, *mTables, *mUpgrades, mTutorial, mApp);
        mUnlocks = std::make_unique<UnlockTable>(mGame, *mProgress);
        mWallet = std::make_unique<LevelWallet>(mHudPort, *mProgress);
        mWallet->mGems = mProgress->getGems();
        mTutorial.mCalls.clear();
        mScreens.mHud = &mContext;
        mScreens.mHudPort = &mHudPort;
        mScreens.mGame = &mGame;
        mScreens.mProgress = mProgress.get();
        mScreens.mSetup = &mTables->getSetup();
        mScreens.mUpgrades = mUpgrades.get();
        mScreens.mUnlocks = mUnlocks.get();
        mScreens.mWallet = mWallet.get();
        mScreens.mTutorial = &mTutorial;
        mScreens.mEffects = &mEffects;
        mScreens.mTabs = &mTabs;
    }
    void Stop()
    {
        mWallet.reset();
        mUnlocks.reset();
        mProgress.reset();
        mUpgrades.reset();
        mTables.reset();
    }

    PlayerProgress& Progress() { return *mProgress; }

    UserDataRoot mUser;
    RecordingHudController mController;
    RecordingHud mHudPort;
    RecordingGameContext mGame;
    RecordingTutorialSink mTutorial;
    RecordingAppPort mApp;
    RecordingWorldEffects mEffects;
    RecordingTabStripFactory mTabs;
    ScreenContext mScreens;

    std::unique_ptr<GameTables> mTables;
    std::unique_ptr<UpgradeList> mUpgrades;
    std::unique_ptr<PlayerProgress> mProgress;
    std::unique_ptr<UnlockTable> mUnlocks;
    std::unique_ptr<LevelWallet> mWallet;
};

} // namespace test
