#pragma once

#include <string>

namespace layer
{
class Layer;
}
namespace render
{
class Font;
}

// The game board as the level flow, the map drawing and the tutorial talk to
// it.
class BoardPort
{
public:
    virtual ~BoardPort() = default;

    // One of the board's fonts by its full name
    // ("ostrel/data/fonts/main_42_3"); null when the board has none loaded.
    virtual render::Font* font(const std::wstring& name) const = 0;
    // The board's root layer, under which the tutorial shows its steps.
    virtual layer::Layer* rootLayer() = 0;

    // A new title card of the current level becomes the board's overlay
    // window.
    virtual void showLevelTitle() = 0;
};
