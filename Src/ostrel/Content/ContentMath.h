#pragma once

#include "Core/Base/MathTypes.h"

// Numeric helpers shared by the game code.

float minFloat(float a, float b);
// x, or 0 when x is negative.
float clampNonNegative(float x);
// (1 - t)^2 p0 + 2t(1 - t) p1 + t^2 p2: a point of a curved flight.
math::Point3 quadraticBezierPoint(const math::Point3& p0, const math::Point3& p1,
                                  const math::Point3& p2, float t);
// A mathematical angle in degrees as a sprite heading (0 down the screen).
float toHeadingDegrees(float degrees);
