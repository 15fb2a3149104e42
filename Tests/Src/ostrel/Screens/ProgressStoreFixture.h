#pragma once

#include "Core/File/Profiles.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Tests/Src/ostrel/Fakes/RecordingAppPort.h"
#include "Tests/Src/ostrel/Fakes/RecordingGameContext.h"
#include "Tests/Src/ostrel/Fakes/RecordingHudController.h"
#include "Tests/Src/ostrel/Fakes/RecordingTutorialSink.h"
#include "Tests/Src/ostrel/Fakes/UserDataRoot.h"
#include "Tests/Src/ostrel/Hud/HudFixture.h"

#include <memory>

namespace test
{

// HUD windows with the real progress store, read with the tables and the
// upgrade list from the temporary data root and over profiles.xml in a
// temporary per-user folder; fakes for the controller, the game, the
// tutorial and the application.
class ProgressStoreTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        mContext.mController = &mController;
    }
    void TearDown() override
    {
        StopStore();
        HudTest::TearDown();
    }

    // Reads the tables and the upgrades, loads profiles.xml and builds the
    // store on its current profile.
    PlayerProgress& StartStore()
    {
        mProgress.reset(); // before the tables it registered with
        mUser.Apply();
        mTables = std::make_unique<GameTables>();
        mTables->load();
        mUpgrades = std::make_unique<UpgradeList>(L"ostrel/upgrades.xml");
        file::Profiles::Instance()->Load();
        mProgress = std::make_unique<PlayerProgress>(mGame, *mTables, *mUpgrades, mTutorial, mApp);
        return *mProgress;
    }
    void StopStore()
    {
        mProgress.reset();
        mUpgrades.reset();
        mTables.reset();
    }

    UserDataRoot mUser;
    RecordingGameContext mGame;
    RecordingAppPort mApp;
    RecordingTutorialSink mTutorial;
    RecordingHudController mController;
    std::unique_ptr<GameTables> mTables;
    std::unique_ptr<UpgradeList> mUpgrades;
    std::unique_ptr<PlayerProgress> mProgress;
};

} // namespace test
