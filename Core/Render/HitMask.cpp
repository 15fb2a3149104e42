/*
 * Packs the mask into bytes; Set and Test derive the same bit index from the stored width, so
 * Resize must come first.
 */
#include "Core/Render/HitMask.h"

namespace render
{

void HitMask::Resize(int width, int height)
{
    if (width <= 0 || height <= 0)
    {
        width = 0;
        height = 0;
    }
    mWidth = width;
    mHeight = height;
    const size_t bits = size_t(width) * size_t(height);
    // Rounds up to whole bytes: 3 x 3 gives 9 bits and (9 + 7) / 8 = 2 bytes.
    mBits.assign((bits + 7) / 8, 0);
}

void HitMask::Set(int x, int y)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
    {
        return;
    }
    const size_t bit = size_t(y) * size_t(mWidth) + size_t(x);
    mBits[bit / 8] |= uint8_t(1u << (bit % 8));
}

bool HitMask::Test(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
    {
        return false;
    }
    const size_t bit = size_t(y) * size_t(mWidth) + size_t(x);
    return (mBits[bit / 8] & (1u << (bit % 8))) != 0;
}

} // namespace render
