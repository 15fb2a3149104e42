/*
 * Supplies the distances and the curve points that the map geometry is built on; z takes no part
 * in a distance.
 */
#include "Src/ostrel/Map/MapMath.h"

#include "Src/ostrel/Content/ContentMath.h"

#include <cmath>

float distanceBetween(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

float distanceBetween(const math::Point3& a, const math::Point3& b)
{
    return distanceBetween(a.x, a.y, b.x, b.y);
}

math::Point3 LinkCurve::pointAt(float t) const
{
    return quadraticBezierPoint(mStart, mAnchor, mEnd, t);
}
