#include "Tests/Src/ostrel/Fakes/ProgressWorld.h"

#include "Core/Base/Singletone.h"
#include "Core/File/Profiles.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/GameTables.h"

namespace test
{

ProgressWorld::ProgressWorld() = default;

ProgressWorld::~ProgressWorld()
{
    stop();
}

void ProgressWorld::stop()
{
    mProgress.reset();
    mUpgrades.reset();
    mTables.reset();
    base::SingletoneBase::DestroyAll();
}

PlayerProgress& ProgressWorld::start(bool loadProfiles)
{
    LogText::Capture(&mLog);
    // The singletons were destroyed with the last run; the folders come back.
    mData.apply();
    mUser.apply();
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

PlayerProgress& ProgressWorld::restart()
{
    stop();
    return start();
}

} // namespace test
