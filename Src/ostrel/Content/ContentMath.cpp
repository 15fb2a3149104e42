/*
 * Pure helpers: each result depends on the arguments alone.
 */
#include "Src/ostrel/Content/ContentMath.h"

float minFloat(float a, float b)
{
    return b < a ? b : a;
}

float clampNonNegative(float x)
{
    return x < 0.0f ? 0.0f : x;
}

math::Point3 quadraticBezierPoint(const math::Point3& p0, const math::Point3& p1,
                                  const math::Point3& p2, float t)
{
    const float a = (1.0f - t) * (1.0f - t);
    const float b = 2.0f * t * (1.0f - t);
    const float c = t * t;
    return {a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y,
            a * p0.z + b * p1.z + c * p2.z};
}

// Turns the angle back by a quarter: 0 gives 270, 89 gives 359 and 90 gives 0, so an input in [0,
// 360) stays in it.
float toHeadingDegrees(float degrees)
{
    return degrees >= 90.0f ? degrees - 90.0f : degrees + 270.0f;
}
