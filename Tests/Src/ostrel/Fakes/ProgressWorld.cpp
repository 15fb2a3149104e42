/*
 * Runs the progress store without a real controller and can end and repeat a run on the same
 * folders. Start loads tables, upgrades and profiles and then builds the store on them; Stop takes
 * it all down with the singletons.
 */
#include "Tests/Src/ostrel/Fakes/ProgressWorld.h"

#include "Core/Base/Singletone.h"
#include "Core/File/Profiles.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/GameTables.h"

namespace test
{

// Defined here because the owned types are only forward declared in the header.
ProgressWorld::ProgressWorld() = default;

ProgressWorld::~ProgressWorld()
{
    Stop();
}

void ProgressWorld::Stop()
{
    // The store refers to the upgrades and tables, so it goes before them.
    mProgress.reset();
    mUpgrades.reset();
    mTables.reset();
    base::SingletoneBase::DestroyAll();
}

PlayerProgress& ProgressWorld::Start(bool loadProfiles)
{
    LogText::Capture(&mLog);
    // The user-data container went with the singletons of the last run; the
    // data root stays the current folder.
    mUser.Apply();
    mTables = std::make_unique<GameTables>();
    mTables->load();
    mUpgrades = std::make_unique<UpgradeList>(L"ostrel/upgrades.xml");
    if (loadProfiles)
    {
        file::Profiles::Instance()->Load();
    }
    mProgress = std::make_unique<PlayerProgress>(mContext, *mTables, *mUpgrades, mTutorial, mApp);
    return *mProgress;
}

PlayerProgress& ProgressWorld::Restart()
{
    Stop();
    // Profiles are loaded here even if the first Start skipped them.
    return Start();
}

} // namespace test
