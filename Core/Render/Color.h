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

} // namespace render
