#pragma once

#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/RecordingAppPort.h"
#include "Tests/Src/ostrel/Fakes/RecordingGameContext.h"
#include "Tests/Src/ostrel/Fakes/RecordingTutorialSink.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/UserDataRoot.h"

#include <memory>
#include <string>

class GameTables;
class PlayerProgress;
class UpgradeList;

namespace test
{

// The progress store as the controller builds it, over a fresh data root
// and a fresh per-user folder, with fakes for the controller, the tutorial
// and the application. Tests write the data and profiles.xml, then start.
// Everything, the engine's singletons included, goes away with it.
class ProgressWorld
{
public:
    ProgressWorld();
    ~ProgressWorld();
    ProgressWorld(const ProgressWorld&) = delete;
    ProgressWorld& operator=(const ProgressWorld&) = delete;

    // Episode rows "episode;levels;hardcore levels;stars required;" of the
    // setup sheet.
    void WriteSetup(const std::string& rows) const { mData.Write("ostrel/setup_sheet.csv", rows); }
    void WriteUpgrades(const std::string& xml) const { mData.Write("ostrel/upgrades.xml", xml); }

    // Reads the tables and the upgrades, loads profiles.xml (unless told not
    // to) and builds the store on the engine's current profile.
    PlayerProgress& Start(bool loadProfiles = true);
    // Drops the store and the engine's singletons (profiles.xml is saved at
    // exit as in the game), then starts again on what was saved.
    PlayerProgress& Restart();

    PlayerProgress& Progress() { return *mProgress; }
    GameTables& Tables() { return *mTables; }
    const UpgradeList& Upgrades() { return *mUpgrades; }

    std::wstring mLog; // first, so that it outlives the log
    DataRoot mData;
    UserDataRoot mUser;
    RecordingGameContext mContext;
    RecordingTutorialSink mTutorial;
    RecordingAppPort mApp;

private:
    void Stop();

    std::unique_ptr<GameTables> mTables;
    std::unique_ptr<UpgradeList> mUpgrades;
    std::unique_ptr<PlayerProgress> mProgress;
};

} // namespace test
