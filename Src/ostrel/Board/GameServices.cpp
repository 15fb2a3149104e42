#include "Src/ostrel/Board/GameServices.h"

#include "Src/ostrel/Board/IdleCombat.h"
#include "Src/ostrel/Board/StartLevelHud.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Progress/UnlockTable.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Src/ostrel/Tutorial/OstrelTutorial.h"

void GameServices::TutorialRelay::onEvent(const std::wstring& name)
{
    if (mTarget != nullptr)
    {
        mTarget->onEvent(name);
    }
}

void GameServices::TutorialRelay::loadStepStates()
{
    if (mTarget != nullptr)
    {
        mTarget->loadStepStates();
    }
}

void GameServices::TutorialRelay::rearmSteps()
{
    if (mTarget != nullptr)
    {
        mTarget->rearmSteps();
    }
}

void GameServices::TutorialRelay::hideStep()
{
    if (mTarget != nullptr)
    {
        mTarget->hideStep();
    }
}

void GameServices::TutorialRelay::hide()
{
    if (mTarget != nullptr)
    {
        mTarget->hide();
    }
}

void GameServices::TutorialRelay::show()
{
    if (mTarget != nullptr)
    {
        mTarget->show();
    }
}

void GameServices::TutorialRelay::onMouseMove(int x, int y)
{
    if (mTarget != nullptr)
    {
        mTarget->onMouseMove(x, y);
    }
}

void GameServices::TutorialRelay::onMouseUp(int x, int y)
{
    if (mTarget != nullptr)
    {
        mTarget->onMouseUp(x, y);
    }
}

void GameServices::TutorialRelay::update(float dt)
{
    if (mTarget != nullptr)
    {
        mTarget->update(dt);
    }
}

void GameServices::TutorialRelay::setSkipRequested(bool requested)
{
    if (mTarget != nullptr)
    {
        mTarget->setSkipRequested(requested);
    }
}

void GameServices::TutorialRelay::setVisible(bool visible)
{
    if (mTarget != nullptr)
    {
        mTarget->setVisible(visible);
    }
}

void GameServices::TutorialRelay::cancel()
{
    if (mTarget != nullptr)
    {
        mTarget->cancel();
    }
}

GameServices::GameServices() = default;

// The world goes before the tables its prototypes come from.
GameServices::~GameServices()
{
    mTutorial.mTarget = nullptr;
    mTutorialSteps.reset();
    mCombat.reset();
    mHud.reset();
    mUnlocks.reset();
    mProgress.reset();
    mUpgrades.reset();
    mTables.reset();
}

void GameServices::attach(OstrelMap& map, BoardPort& board, AppPort& app)
{
    w7::SoundTags::Instance()->load(L"ostrel/sounds_sheet.csv");
    mTables = std::make_unique<GameTables>();
    mTables->load();
    mUpgrades = std::make_unique<UpgradeList>(L"ostrel/upgrades.xml");
    mProgress = std::make_unique<PlayerProgress>(map, *mTables, *mUpgrades, mTutorial, app);
    mUnlocks = std::make_unique<UnlockTable>(map, *mProgress);
    mHud = std::make_unique<StartLevelHud>(map, nullptr);
    mCombat = std::make_unique<IdleCombat>();

    ControllerServices services;
    services.mTables = mTables.get();
    services.mProgress = mProgress.get();
    services.mUpgrades = mUpgrades.get();
    services.mUnlocks = mUnlocks.get();
    services.mHud = mHud.get();
    services.mBoard = &board;
    services.mCombat = mCombat.get();
    services.mTutorial = &mTutorial;
    services.mApp = &app;
    map.attach(services);
    map.setGameMode(mProgress->getGameMode());
    map.loadGameResources();

    OstrelTutorial::Links links;
    links.mProgress = mProgress.get();
    links.mContext = &map;
    links.mCommands = &map;
    links.mBoard = &board;
    mTutorialSteps = std::make_unique<OstrelTutorial>(links, nullptr);
    mTutorial.mTarget = mTutorialSteps.get();
}
