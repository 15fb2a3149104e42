#pragma once

#include "Core/Base/MathTypes.h"

// Something an effect can ride on: a unit on the map, drawn at its draw
// position (map units; z is 0).
class FollowTarget
{
public:
    virtual ~FollowTarget() = default;
    virtual math::Point3 getDrawPosition() const = 0;
};
