/*
 * Converts colours between float channels and packed bytes, clamping each channel before scaling
 * so that no byte spills into its neighbour.
 */
#include "Core/Render/Color.h"

#include <algorithm>

namespace render
{

namespace
{

uint32_t ToByte(float channel)
{
    // NaN compares false both ways and ends up 0.
    const float clamped = channel > 0.0f ? std::min(channel, 1.0f) : 0.0f;
    return uint32_t(clamped * 255.0f) & 0xFF;
}

} // namespace

Color::Color(uint32_t argb)
    : r(float((argb >> 16) & 255) / 255.0f), g(float((argb >> 8) & 255) / 255.0f),
      b(float(argb & 255) / 255.0f), a(float(argb >> 24) / 255.0f)
{
}

uint32_t Color::ToARGB() const
{
    return (ToByte(a) << 24) | (ToByte(r) << 16) | (ToByte(g) << 8) | ToByte(b);
}

uint32_t TintToSpecular(float tint)
{
    // A tint of 0.5 gives t = 127, so green is 127 and blue 128: 0x00007F80.
    const uint32_t t = ToByte(tint);
    return (t << 8) | (255 - t);
}

} // namespace render
