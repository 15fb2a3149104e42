#pragma once

#include "Platform/Audio/FakeDevice.h"
#include "Tests/Core/Render/RenderFixture.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/RecordingAppPort.h"
#include "Tests/Src/ostrel/Fakes/RecordingBoard.h"
#include "Tests/Src/ostrel/Fakes/SimulatedCombat.h"
#include "Tests/Src/ostrel/Fakes/RecordingHud.h"
#include "Tests/Src/ostrel/Fakes/RecordingTutorialSink.h"
#include "Tests/Src/ostrel/Fakes/UserDataRoot.h"

#include <memory>
#include <string>

class GameTables;
class OstrelMap;
class PlayerProgress;
class UnlockTable;
class UpgradeList;
class WaveManager;

namespace test
{

// The game controller over a fresh data root and per-user folder, with the
// real tables, progress store, upgrades, unlocks, sprites and sound tags,
// and recording fakes for the HUD, the board, the combat, the tutorial and
// the application. Pictures load through a renderer over the fake graphics
// device; sound goes to the fake audio device. Tests write the data (or copy
// the generated data root), then start.
class LevelWorld
{
public:
    LevelWorld();
    ~LevelWorld();
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    // A small data set: the spot sprites (40 x 40) and boost icons, the income
    // icon, the wave-hint marker (30 x 40) and the money icon, a unit sheet
    // (units 0 to 5 and the carried unit 11), one tower line (10000, cost 70,
    // with the tier 10001 of cost 90), one episode of four levels and the in-game music.
    void WriteSmallData() const;
    // The level file of the episode and level (both from 0).
    void WriteLevel(int episode, int level, bool hardcore, const std::string& xml) const;
    // Copies the generated data root; false when there is none.
    bool CopyGeneratedData() const;

    // Loads the sprites, tables, upgrades and profiles and makes the
    // controller with its collaborators.
    OstrelMap& Start();
    // As Start, with the controller's own wave manager and enemy units in
    // the combat driver's place: the fight is the game's own.
    OstrelMap& StartFight();
    // The controller's wave manager after StartFight.
    WaveManager& Waves();

    OstrelMap& Map() { return *mMap; }
    // Deletes the controller before the rest of the world.
    void DestroyMap();
    PlayerProgress& Progress() { return *mProgress; }
    GameTables& Tables() { return *mTables; }

    std::wstring mLog; // first, so that it outlives the log
    DataRoot mData;
    UserDataRoot mUser;
    audio::FakeDevice mAudio;
    RenderRig mRig;
    RecordingHud mHud;
    RecordingBoard mBoard;
    SimulatedCombat mCombat; // a recording until bound to the controller
    RecordingTutorialSink mTutorial;
    RecordingAppPort mApp;

private:
    OstrelMap& start(CombatPort* combat);

    std::unique_ptr<GameTables> mTables;
    std::unique_ptr<UpgradeList> mUpgrades;
    std::unique_ptr<OstrelMap> mMap;
    std::unique_ptr<PlayerProgress> mProgress;
    std::unique_ptr<UnlockTable> mUnlocks;
};

} // namespace test
