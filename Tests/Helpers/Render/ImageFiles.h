#pragma once

// Picture files for decoder tests: TGA and BMP written by hand, PNG and JPEG
// written by DevIL itself.

#include <cstdint>
#include <string>
#include <vector>

namespace test
{

// Pixels as 0xAARRGGBB, rows from the top.
struct Picture
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels;
};

// Uncompressed 32-bit TGA; rows stored bottom-up unless topDown is set.
std::string TgaFile(const Picture& picture, bool topDown);
// 24-bit BMP with rows stored bottom-up; alpha is dropped.
std::string BmpFile(const Picture& picture);
// How a BMP file with a version 4 or 5 header stores its pixels.
struct BmpLayout
{
    uint32_t mHeaderSize = 124; // 108: version 4
    int mBits = 32;
    uint32_t mCompression = 3; // 0 uncompressed, 3 bit fields
    uint32_t mMasks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}; // r, g, b, a
    bool mTopDown = false;
};
// The picture in that layout: each channel scaled to its mask (24-bit files
// hold B, G, R bytes; 8-bit files a grey palette).
std::string BmpFile(const Picture& picture, const BmpLayout& layout);

// GIF of a picture with at most two colours (alpha dropped), rows from the
// top; the first colour is palette entry 0.
std::string GifFile(const Picture& picture);
// Saved by DevIL in the type named by its extension (".png", ".jpg").
std::string DevilFile(const Picture& picture, const std::wstring& extension);

} // namespace test
