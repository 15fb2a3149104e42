/*
 * Turns an angle and a distance into a point around a centre, and draws a circle by joining such
 * points every 10 degrees. Sine goes with x and cosine with y: from (0, 0), 90 degrees at distance
 * 10 gives about (10, 0).
 */
#include "Src/ostrel/Controller/RangeCircle.h"

#include "Core/Render/Graphics.h"

#include <cmath>

math::Point3 pointAtAngle(float cx, float cy, float degrees, float distance)
{
    const float radians = degrees * 3.14f / 180.0f;
    return {cx + std::sin(radians) * distance, cy + std::cos(radians) * distance, 0.0f};
}

void drawRangeCircle(render::Graphics* graphics, float cx, float cy, float radius)
{
    constexpr int kLines = 36;
    for (int i = 1; i <= kLines; ++i)
    {
        graphics->DrawLine(pointAtAngle(cx, cy, 10.0f * float(i - 1), radius),
                           pointAtAngle(cx, cy, 10.0f * float(i), radius));
    }
}
