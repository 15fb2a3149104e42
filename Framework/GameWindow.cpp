/*
 * Relays the window's ticks and activation changes to the application, which it holds by a plain
 * pointer that must stay valid as long as the window runs.
 */
#include "Framework/GameWindow.h"

#include "Framework/GameApplication.h"

namespace framework
{

GameWindow::GameWindow(GameApplication* application, input::InputWin32* input)
    : app::Window(input, false, false, true), mApplication(application)
{
}

PvResultEnum GameWindow::OnStart()
{
    return PV_OK;
}

PvResultEnum GameWindow::Update(float dt)
{
    if (PvResultEnum result = app::Window::Update(dt); result != PV_OK)
    {
        return result;
    }
    // The window went in this tick: there is nothing left to draw into.
    if (mDestroyed || mTerminated)
    {
        return PV_OK;
    }
    if (IsToggleRequested())
    {
        // Cleared before the switch, so one request leads to one switch even if that switch fails.
        ClearToggleRequest();
        return mApplication->SwitchScreenMode();
    }
    return mApplication->Frame(dt);
}

void GameWindow::OnActivate()
{
    mApplication->OnActivate();
}

void GameWindow::OnDeactivate()
{
    mApplication->OnDeactivate();
}

} // namespace framework
