#pragma once

#include "Core/Base/MathTypes.h"

// Distances and curves of the map; positions are points with z = 0.

// The Euclidean distance between (x1, y1) and (x2, y2).
float distanceBetween(float x1, float y1, float x2, float y2);
float distanceBetween(const math::Point3& a, const math::Point3& b);

// The three control points of a link's curve.
struct LinkCurve
{
    math::Point3 mStart;
    math::Point3 mAnchor;
    math::Point3 mEnd;

    // (1 - t)^2 start + 2t(1 - t) anchor + t^2 end.
    math::Point3 pointAt(float t) const;
};
