#pragma once

namespace math
{

inline constexpr float kPi = 3.14159265358979323846f;

// Single-precision wrappers of the C math library.
float Floor(float x);
float Ceil(float x);
float Abs(float x);
float Sqrt(float x);
float Sin(float radians);
float Cos(float radians);
float Atan2(float y, float x);

// Double-precision forms for number formatting.
double Sin(double radians);
double Cos(double radians);
double Floor(double x);
double Log10(double x);
double Pow(double base, double exponent);

// Moves value by step toward target. Returns true when value already equals
// target or lies closer to it than step (value is then set to target); a
// distance of exactly step is covered with a false result, so the next call
// returns true.
bool Approach(float& value, float step, float target);

} // namespace math
