#pragma once

#include "Core/App/Window.h"

namespace framework
{

class GameApplication;

// The application's window task: each tick it takes one message of the
// window and then either runs one frame of the application or, when Alt+Enter
// was pressed, switches the screen mode instead of that frame. It keeps the
// application alive until the window is gone.
class GameWindow : public app::Window
{
public:
    GameWindow(GameApplication* application, input::InputWin32* input);

    PvResultEnum OnStart() override;
    PvResultEnum Update(float dt) override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    GameApplication* mApplication;
};

} // namespace framework
