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
// GIF of a picture with at most two colours (alpha dropped), rows from the
// top; the first colour is palette entry 0.
std::string GifFile(const Picture& picture);
// Saved by DevIL in the type named by its extension (".png", ".jpg").
std::string DevilFile(const Picture& picture, const std::wstring& extension);

} // namespace test
