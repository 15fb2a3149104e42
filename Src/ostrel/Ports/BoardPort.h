#pragma once

#include "Core/Render/Font.h"
#include "Core/Resource/ResourceManager.h"

#include <string>

// The game board as the level flow and the screens talk to it.
class BoardPort
{
public:
    virtual ~BoardPort() = default;

    // A new title card of the current level becomes the board's overlay
    // window.
    virtual void showLevelTitle() = 0;
    // A counted share of one of the fonts the board loaded, by its name
    // ("ostrel/data/fonts/main_32_2"); empty for a font it does not hold.
    virtual resource::ResourceHandle<render::Font> getFont(const std::wstring& name) = 0;
};
