#pragma once

#include "Core/App/Application.h"

// The game's application object. Until the game framework is in place it runs
// the bare engine loop: with no window task to keep it alive, the application
// finishes after its first tick.
class Game : public app::Application
{
public:
    Game();
};
