#pragma once

#include "Framework/GameApplication.h"

// The game's application object: the sizes and folders of the engine's
// layout and the game's own start-up. Until the game board is in place the
// game starts into an empty canvas, shown until its window is closed.
class Game : public framework::GameApplication
{
public:
    Game();
    ~Game() override;

    PvResultEnum LoadSettings() override;
    PvResultEnum Start() override;
    PvResultEnum OnUpdate(float dt) override;

    // The one game; null before it is made and after it is gone.
    static Game* Get() { return sGame; }

private:
    static inline Game* sGame = nullptr;
};
