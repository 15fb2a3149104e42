#pragma once

#include "Core/Base/Result.h"

namespace animation
{

// Something that poses its target for a point in time.
class Anim
{
public:
    virtual ~Anim() = default;
    virtual PvResultEnum Apply(float time) = 0;
};

} // namespace animation
