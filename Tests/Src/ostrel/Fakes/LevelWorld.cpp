/*
 * Builds a playable level world in two phases: a test first writes data files, then Start or
 * StartFight loads them and wires the controller to its collaborators. Both go through the private
 * start and differ only in the combat port they pass. The objects made there refer to each other
 * by reference or raw pointer, so the order of building and of teardown matters. The destructor
 * also clears the engine's singletons and gives the audio device back.
 */
#include "Tests/Src/ostrel/Fakes/LevelWorld.h"

#include "Core/Base/Singletone.h"
#include "Core/File/Profiles.h"
#include "Platform/Audio/Audio.h"
#include "Src/ostrel/Combat/WaveManager.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Progress/UnlockTable.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Tests/Helpers/GeneratedData.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Src/ostrel/Fakes/FakeGameApplication.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"

#include <cstdio>

namespace test
{

namespace
{

// Units: 0 a walker of strength 1, 1 a brute of strength 3, 2 a straight
// flyer, 3 a tower blocker and 4 a tower debuffer reaching 100 / 2, 5 with
// every innate ability, 11 the carried unit with a tier row.
const char* const kUnits =
    "id;name;parent;type;levelid;cost;strength;speed;r;cooldown;straight;blocktower;"
    "debufftower;haste_buff;invisibleArea;invisible;regen;healer;summon;carrier\n"
    "0;walker;-1;0;0;3;1;40;0;0;0;0;0;0;0;0;0;0;0;0\n"
    "1;brute;-1;0;0;8;3;30;0;0;0;0;0;0;0;0;0;0;0;0\n"
    "2;flyer;-1;0;0;5;1;60;0;0;1;0;0;0;0;0;0;0;0;0\n"
    "3;blocker;-1;0;0;5;1;40;100;0;0;1;0;0;0;0;0;0;0;0\n"
    "4;debuffer;-1;0;0;5;1;40;100;0;0;0;1;0;0;0;0;0;0;0\n"
    "5;shaman;-1;0;0;5;1;40;0;2;0;0;0;1;1;1;1;1;1;1\n"
    "11;passenger;-1;0;0;1;1;40;0;0;0;0;0;0;0;0;0;0;0;0\n"
    "1101;passenger_2;11;0;1;1;1;45;0;0;0;0;0;0;0;0;0;0;0;0\n";
// The tier row points at its line through the parent column: 10001 names 10000 and has level id 1.
const char* const kTowers = "id;name;parent;type;levelid;require;cost;tierUpdates\n"
                            "10000;dart;-1;1;0;0;70;0\n"
                            "10001;dart_1;10000;1;1;0;90;0\n";

} // namespace

// The combat fake starts without a controller, and the fake audio device is in place before
// anything can play a sound.
LevelWorld::LevelWorld() : mCombat(nullptr)
{
    audio::UseDevice(&mAudio);
}

LevelWorld::~LevelWorld()
{
    // The controller goes first because it was attached to raw pointers to the others. Unlocks go
    // before the progress they use, and progress before its upgrades and tables. The fake device
    // is a member, so it is still alive when audio is freed.
    mMap.reset();
    mUnlocks.reset();
    mProgress.reset();
    mUpgrades.reset();
    mTables.reset();
    base::SingletoneBase::DestroyAll();
    audio::Free();
    audio::UseDevice(nullptr);
}

void LevelWorld::WriteSmallData() const
{
    LayoutWriter()
        .AddPicture("spots/s", 0, 0, 40, 40)
        .AddPicture("spots/g", 0, 0, 40, 40)
        .AddPicture("spots/p", 0, 0, 40, 40)
        .AddPicture("ui/radius_boost", 0, 0, 20, 20)
        .AddPicture("ui/power_boost", 0, 0, 20, 20)
        .AddPicture("ui/wave_hint", 0, 0, 30, 40)
        .AddPicture("ui/money", 0, 0, 10, 10)
        .Write(mData.Dir(), "ostrel/data/ui_parts");
    // 400 pixels for the 20 x 20 icon.
    const Picture icon{20, 20, std::vector<uint32_t>(400, 0xFFFFFFFFu)};
    mData.Write("ostrel/data/context/small_icons/income.tga", TgaFile(icon, true));
    mData.Write("ostrel/units_sheet.csv", kUnits);
    mData.Write("ostrel/towers_sheet.csv", kTowers);
    // A header without rows, so the sheet can be read but defines no ammo.
    mData.Write("ostrel/ammo_sheet.csv", "id;name;parent;type\n");
    // Episode 0 with four normal and four hardcore levels, and no stars required.
    mData.Write("ostrel/setup_sheet.csv", "0;4;4;0;0\n");
    for (const char* track : {"ingame", "ingame2", "ingame3"})
    {
        // The tracks are filler bytes rather than Ogg data; they only give the names something to
        // find.
        mData.Write(std::string("ostrel/data/music/") + track + ".ogg", std::string(4000, 'x'));
    }
}

void LevelWorld::WriteLevel(int episode, int level, bool hardcore, const std::string& xml) const
{
    char path[96];
    // File names count from 1: episode 0, level 2 in hardcore gives
    // ostrel/levels_hardcore/level_01_03.xml.
    std::snprintf(path, sizeof(path), "ostrel/levels_%s/level_%02d_%02d.xml",
                  hardcore ? "hardcore" : "normal", episode + 1, level + 1);
    mData.Write(path, xml);
}

void LevelWorld::DestroyMap()
{
    // Progress and unlocks stay alive although they were built on this controller, so neither they
    // nor Map may be used for anything that reaches it afterwards.
    mMap.reset();
}

bool LevelWorld::CopyGeneratedData() const
{
    return test::CopyGeneratedData(mData.Dir());
}

OstrelMap& LevelWorld::Start()
{
    return start(&mCombat);
}

OstrelMap& LevelWorld::StartFight()
{
    return start(nullptr);
}

WaveManager& LevelWorld::Waves()
{
    // The cast to a reference throws std::bad_cast if the combat port is some other object, so
    // this belongs after StartFight. The controller must still exist.
    return dynamic_cast<WaveManager&>(*mMap->getServices().mCombat);
}

OstrelMap& LevelWorld::start(CombatPort* combat)
{
    LogText::Capture(&mLog);
    // Hands the user folder over before the profiles are loaded, so that they come from it.
    mUser.Apply();
    new FakeGameApplication(&mRig.mRender); // owned by the singleton registry
    OstrelResources::Instance()->loadAnimationFolder(L"ostrel/data/ui_parts");
    mTables = std::make_unique<GameTables>();
    mTables->load();
    mUpgrades = std::make_unique<UpgradeList>(L"ostrel/upgrades.xml");
    file::Profiles::Instance()->Load();
    // The controller is made before progress and unlocks because both take a reference to it, and
    // it learns of them only through attach below.
    mMap = std::make_unique<OstrelMap>();
    mProgress = std::make_unique<PlayerProgress>(*mMap, *mTables, *mUpgrades, mTutorial, mApp);
    mUnlocks = std::make_unique<UnlockTable>(*mMap, *mProgress);
    // Done for a real fight too, where the fake is simply not passed on.
    mCombat.mTables = mTables.get();
    ControllerServices services;
    services.mTables = mTables.get();
    services.mProgress = mProgress.get();
    services.mUpgrades = mUpgrades.get();
    services.mUnlocks = mUnlocks.get();
    services.mHud = &mHud;
    services.mBoard = &mBoard;
    services.mCombat = combat;
    services.mTutorial = &mTutorial;
    services.mApp = &mApp;
    // Attached last, when each collaborator named in the services exists.
    mMap->attach(services);
    return *mMap;
}

} // namespace test
