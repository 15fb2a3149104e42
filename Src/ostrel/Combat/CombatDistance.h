#pragma once

#include "Core/Base/MathTypes.h"

#include <cmath>

// The Euclidean distance on the map between two positions (z ignored).
inline float combatDistance(const math::Point3& a, const math::Point3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}
