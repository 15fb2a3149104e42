#pragma once

#include "Core/Base/MathTypes.h"

// The game controller's screen rectangle in canvas units: all zero until the
// first level has been loaded, the application's virtual screen afterwards.
class ScreenRectSource
{
public:
    virtual ~ScreenRectSource() = default;
    virtual math::Rect<float> getScreenRect() = 0;
};
