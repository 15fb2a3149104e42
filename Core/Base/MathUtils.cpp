/*
 * Forwards to the standard math functions in float or double, and adds one stepping helper that
 * moves a value toward a target without overshooting.
 */
#include "Core/Base/MathUtils.h"

#include <cmath>

namespace math
{

float Floor(float x)
{
    return std::floor(x);
}

float Ceil(float x)
{
    return std::ceil(x);
}

float Abs(float x)
{
    return std::fabs(x);
}

float Sqrt(float x)
{
    return std::sqrt(x);
}

float Sin(float radians)
{
    return std::sin(radians);
}

float Cos(float radians)
{
    return std::cos(radians);
}

float Atan2(float y, float x)
{
    return std::atan2(y, x);
}

double Sin(double radians)
{
    return std::sin(radians);
}

double Cos(double radians)
{
    return std::cos(radians);
}

double Floor(double x)
{
    return std::floor(x);
}

double Log10(double x)
{
    return std::log10(x);
}

double Pow(double base, double exponent)
{
    return std::pow(base, exponent);
}

// The comparison with target supplies the direction, so step must be non-negative. From 0 with
// step 1 and target 2.5, successive calls give 1, 2, then 2.5 with true.
bool Approach(float& value, float step, float target)
{
    if (value == target)
    {
        return true;
    }
    if (step > std::fabs(value - target))
    {
        value = target;
        return true;
    }
    if (target < value)
    {
        value -= step;
    }
    else
    {
        value += step;
    }
    return false;
}

} // namespace math
