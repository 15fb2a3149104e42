#pragma once

#include <cstdint>

namespace render
{

// A colour of four float channels, nominally 0 to 1.
struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    Color() = default;
    Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    // From a packed 0xAARRGGBB value.
    explicit Color(uint32_t argb);

    // Packs to 0xAARRGGBB, each byte trunc(channel x 255) with the channel
    // clamped to 0..1 first, so that 1.004 stays white instead of wrapping.
    uint32_t ToARGB() const;

    bool operator==(const Color& other) const = default;
};

// The specular colour that carries a tint to the tint shader: t = trunc(tint
// x 255) in green and 255 - t in blue, red and alpha 0. The tint is clamped to
// 0..1 first, so that 1.004 stays a full tint instead of wrapping to none.
uint32_t TintToSpecular(float tint);

} // namespace render
