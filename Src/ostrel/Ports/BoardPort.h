#pragma once

// The game board as the level flow talks to it.
class BoardPort
{
public:
    virtual ~BoardPort() = default;

    // A new title card of the current level becomes the board's overlay
    // window.
    virtual void showLevelTitle() = 0;
};
