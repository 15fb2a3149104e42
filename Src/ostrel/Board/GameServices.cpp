/*
 * Starts the controller, builds the tutorial over it and joins the two through a relay. The
 * controller receives the relay's address while its target is still null, so tutorial calls made
 * during that first start-up do nothing. The tutorial needs the progress store and the HUD context
 * that start-up leaves in the controller, so it can only be made afterwards. Teardown runs the
 * other way: the relay is emptied, then the tutorial is destroyed.
 */
#include "Src/ostrel/Board/GameServices.h"

#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Hud/TutorialButton.h"
#include "Src/ostrel/Screens/ConfirmDialogs.h"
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

// Neither callback is kept or run here; the dialog works from the HUD context that attach stored,
// so attach must come first.
void GameServices::CancelQuestion::ask(std::function<void()>, std::function<void()>)
{
    showTutorialCancelDialog(mContext);
}

GameServices::GameServices() = default;

GameServices::~GameServices()
{
    detachTutorial();
}

void GameServices::detachTutorial()
{
    // Emptied before the tutorial is destroyed, so a call arriving during or after its destructor
    // stops at the relay. A second detach changes nothing.
    mTutorial.mTarget = nullptr;
    mTutorialSteps.reset();
}

void GameServices::attach(OstrelMap& map, BoardPort& board, ModalSlot& modal, AppPort& app)
{
    ControllerServices ports;
    ports.mBoard = &board;
    ports.mTutorial = &mTutorial;
    ports.mApp = &app;
    ports.mModal = &modal;
    map.startUp(ports);
    mProgress = map.getServices().mProgress;
    mHud = map.getServices().mHud;
    mQuestion.mContext = map.getHudContext();

    OstrelTutorial::Links links;
    links.mProgress = mProgress;
    links.mContext = &map;
    links.mCommands = &map;
    links.mBoard = &board;
    links.mConfirm = &mQuestion;
    mTutorialSteps =
        std::make_unique<OstrelTutorial>(links, TutorialButton::create(map.getHudContext()));
    // Set last, once the tutorial is fully constructed, so the relay cannot reach a half-built
    // one.
    mTutorial.mTarget = mTutorialSteps.get();
}
