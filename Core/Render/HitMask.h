#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace render
{

// One bit per pixel of a picture, set where the pixel is opaque enough to be
// hit. Pixel (x, y) is bit n = y * width + x, rows from the top; bit n lives
// in byte n / 8 with the value 1 << (n % 8).
class HitMask
{
public:
    // width x height clear bits; an empty size holds no bytes at all.
    void Resize(int width, int height);
    void Clear() { Resize(0, 0); }
    // Points outside the mask are ignored by Set and never hit.
    void Set(int x, int y);
    bool Test(int x, int y) const;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    bool IsEmpty() const { return mBits.empty(); }
    const std::vector<uint8_t>& GetBytes() const { return mBits; }

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mBits;
};

} // namespace render
