#include "Core/Base/MathTypes.h"

namespace math
{

namespace
{

// Written as a range test rather than |a - b| <= epsilon: the float-rounded
// bound a + epsilon keeps values such as 1.0002 next to 1 inside the tolerance,
// where the rounded difference would land just outside it.
bool Near(float a, float b)
{
    return a <= b + Point3::kEpsilon && b <= a + Point3::kEpsilon;
}

} // namespace

bool Point3::operator==(const Point3& other) const
{
    return Near(x, other.x) && Near(y, other.y) && Near(z, other.z);
}

void AABB::Reset()
{
    *this = AABB();
}

void AABB::Extend(const Point3& point)
{
    min.x = std::min(min.x, point.x);
    min.y = std::min(min.y, point.y);
    min.z = std::min(min.z, point.z);
    max.x = std::max(max.x, point.x);
    max.y = std::max(max.y, point.y);
    max.z = std::max(max.z, point.z);
}

void AABB::Merge(const AABB& other)
{
    min.x = std::min(min.x, other.min.x);
    min.y = std::min(min.y, other.min.y);
    min.z = std::min(min.z, other.min.z);
    max.x = std::max(max.x, other.max.x);
    max.y = std::max(max.y, other.max.y);
    max.z = std::max(max.z, other.max.z);
}

Point3 AABB::GetCorner(int index) const
{
    switch (index)
    {
    case 0:
        return {min.x, min.y, min.z};
    case 1:
        return {min.x, min.y, max.z};
    case 2:
        return {max.x, min.y, max.z};
    case 3:
        return {max.x, min.y, min.z};
    case 4:
        return {max.x, max.y, max.z};
    case 5:
        return {min.x, max.y, max.z};
    case 6:
        return {min.x, max.y, min.z};
    case 7:
        return {max.x, max.y, min.z};
    default:
        return {};
    }
}

} // namespace math
