#pragma once

namespace input
{

// Turns window pixels into logical coordinates. Points are two floats (x, y);
// both operations write to out and return it.
class CoordConverter
{
public:
    virtual ~CoordConverter() = default;
    virtual float* ScreenToLogical(float* out, const float* windowPos) = 0;
    virtual float* Rotate(float* out, const float* in, int orientation) = 0;
};

} // namespace input
