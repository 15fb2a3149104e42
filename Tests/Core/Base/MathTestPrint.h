#pragma once

#include "Core/Base/MathTypes.h"

#include <ostream>

namespace math
{

// Lets GoogleTest print points in failure messages; EXPECT_EQ on points uses
// their tolerant comparison.
inline void PrintTo(const Point3& p, std::ostream* out)
{
    *out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

} // namespace math
