#pragma once

#include "Core/Base/MathTypes.h"

#include <string>

namespace layer
{
class Layer;
}

namespace render
{
class Font;
class Graphics;
} // namespace render

// The game board as the level flow and the screens talk to it.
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
    // The root of the board's layer tree, which screens hang layers on.
    virtual layer::Layer* getRootLayer() = 0;
    // The last pointer position the board was given, in canvas units.
    virtual math::Point3 getPointerPosition() = 0;
    // The pictures left and right of the design area.
    virtual void drawSideImages(render::Graphics* graphics) = 0;
};
