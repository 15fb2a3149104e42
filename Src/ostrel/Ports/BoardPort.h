#pragma once

#include <string>

namespace render
{
class Font;
}

// The game board as the level flow talks to it.
class BoardPort
{
public:
    virtual ~BoardPort() = default;

    // A new title card of the current level becomes the board's overlay
    // window.
    virtual void showLevelTitle() = 0;

    // One of the board's shared fonts by its path ("ostrel/data/fonts/
    // main_42_3"); null when the board has no such font. The board keeps it
    // for as long as it lives.
    virtual render::Font* font(const std::wstring& name) = 0;
};
