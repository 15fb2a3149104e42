#pragma once

#include "Core/Base/MathTypes.h"

// The map's drawing as the level load asks for it.
class MapDrawingPort
{
public:
    virtual ~MapDrawingPort() = default;

    // Renders the road network of the loaded links into the road mask and
    // returns the screen rectangle the mask covers, which becomes the
    // controller's screen rectangle.
    virtual math::Rect<float> renderRoadMask() = 0;
    // The sprite folders and the interface pictures and icons of the game,
    // loaded once.
    virtual void loadGameResources() = 0;
};
