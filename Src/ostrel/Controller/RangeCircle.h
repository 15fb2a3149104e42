#pragma once

#include "Core/Base/MathTypes.h"

namespace render
{
class Graphics;
}

// The map's angle convention: 0 degrees points down the screen, 90 to the
// right, with pi taken as 3.14. The point at that angle and distance from
// (cx, cy).
math::Point3 pointAtAngle(float cx, float cy, float degrees, float distance);

// A thin circle of 36 straight lines in the context's current colour. With
// the rounded pi the last point falls a hair short of the first; no closing
// line is added.
void drawRangeCircle(render::Graphics* graphics, float cx, float cy, float radius);
