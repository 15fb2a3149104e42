/*
 * Turns a picture of 0xAARRGGBB pixels into the bytes of an image file, returned in a string. The
 * TGA, BMP and GIF writers append header fields and pixels in file order, using little-endian
 * helpers for the numbers. Row size, row direction and channel order are stated in a header and
 * then acted on in the pixel loop, so the two must be changed together. DevilFile instead hands
 * the pixels to DevIL, whose state is global: it initialises the library, binds an image of its
 * own and clears the errors before it returns.
 */
#include "Tests/Helpers/Render/ImageFiles.h"

#include "Core/Render/ImageDataDevil.h"

#include <IL/il.h>

namespace test
{

namespace
{

// Low byte first, whatever the host's byte order: 0x1234 is appended as 34 12. Bits above the low
// 16 are dropped.
void Put16(std::string& out, unsigned value)
{
    out += char(value & 255);
    out += char((value >> 8) & 255);
}

// Two Put16 calls, low half first, so a pixel 0xAARRGGBB lands in the file as B, G, R, A.
void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

// Rows lie one after another: in a picture 4 wide, x 1 of row 2 is element 9. Nothing is checked
// here, so mPixels must hold mWidth * mHeight values.
uint32_t PixelAt(const Picture& picture, int x, int y)
{
    return picture.mPixels[size_t(y) * size_t(picture.mWidth) + size_t(x)];
}

} // namespace

std::string TgaFile(const Picture& picture, bool topDown)
{
    std::string out;
    out += char(0); // no id
    out += char(0); // no colour map
    out += char(2); // uncompressed true colour
    // The five bytes describe the colour map, which is absent; the two zeros after them are the
    // image origin.
    out.append(5, char(0));
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, unsigned(picture.mWidth));
    Put16(out, unsigned(picture.mHeight));
    out += char(32);
    // The 0x20 bit tells the reader that the first stored row is the top one. It has to agree with
    // the choice of y in the loop below, or the picture comes out upside down.
    out += char(8 | (topDown ? 0x20 : 0)); // 8 alpha bits, origin
    for (int row = 0; row < picture.mHeight; ++row)
    {
        const int y = topDown ? row : picture.mHeight - 1 - row;
        for (int x = 0; x < picture.mWidth; ++x)
        {
            Put32(out, PixelAt(picture, x, y)); // B, G, R, A
        }
    }
    return out;
}

std::string BmpFile(const Picture& picture)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes (15 +
    // 3) / 4 * 4 = 16.
    const int rowBytes = (picture.mWidth * 3 + 3) / 4 * 4;
    const uint32_t imageBytes = uint32_t(rowBytes * picture.mHeight);
    std::string out = "BM";
    // 54 is the 14-byte file header plus the 40-byte info header; the pixels start right behind
    // them.
    Put32(out, 54 + imageBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, uint32_t(picture.mWidth));
    Put32(out, uint32_t(picture.mHeight)); // positive: bottom-up
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0); // no compression
    Put32(out, imageBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = picture.mHeight - 1; y >= 0; --y)
    {
        std::string row;
        for (int x = 0; x < picture.mWidth; ++x)
        {
            const uint32_t pixel = PixelAt(picture, x, y);
            row += char(pixel & 255);
            row += char((pixel >> 8) & 255);
            row += char((pixel >> 16) & 255);
        }
        // Fills the row up with the zero padding counted in rowBytes.
        row.resize(size_t(rowBytes), char(0));
        out += row;
    }
    return out;
}

namespace
{

// An 8-bit channel value scaled into a mask.
uint32_t IntoMask(uint32_t value, uint32_t mask)
{
    // Without this return the loop below would look for a set bit that does not exist and never
    // end properly.
    if (mask == 0)
    {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
    {
        ++shift;
    }
    // The mask has to be one unbroken run of bits. For 0xF800 the shift is 11 and largest is 31,
    // so a value of 128 becomes (128 * 31 + 127) / 255 = 16, stored as 0x8000. Adding 127 rounds
    // to the nearest step.
    const uint32_t largest = mask >> shift;
    return ((value * largest + 127) / 255) << shift;
}

} // namespace

std::string BmpFile(const Picture& picture, const BmpLayout& layout)
{
    // Rounds the bits of a row up to whole 32-bit words: 3 pixels of 16 bits are 48 bits, so 8
    // bytes.
    const int rowBytes = (picture.mWidth * layout.mBits + 31) / 32 * 4;
    // Four bytes for each possible index: 8 bits give 4 << 8 = 1024 bytes, or 256 entries.
    const uint32_t paletteBytes = layout.mBits <= 8 ? 4u << layout.mBits : 0;
    const uint32_t offset = 14 + layout.mHeaderSize + paletteBytes;
    const uint32_t imageBytes = uint32_t(rowBytes * picture.mHeight);
    std::string out = "BM";
    Put32(out, offset + imageBytes);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, layout.mHeaderSize);
    Put32(out, uint32_t(picture.mWidth));
    // A negative height is how a BMP says that its rows run from the top.
    Put32(out, uint32_t(layout.mTopDown ? -picture.mHeight : picture.mHeight));
    Put16(out, 1);
    Put16(out, unsigned(layout.mBits));
    Put32(out, layout.mCompression);
    Put32(out, imageBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, layout.mBits <= 8 ? 1u << layout.mBits : 0);
    Put32(out, 0);
    for (uint32_t mask : layout.mMasks)
    {
        Put32(out, mask);
    }
    Put32(out, 0x73524742); // "sRGB"
    // 60 bytes of the header are written by now: 40 of basic fields, 16 of masks and 4 of colour
    // space. mHeaderSize must not be less, since the unsigned subtraction would wrap.
    out.append(layout.mHeaderSize - 60, char(0)); // end points, gamma, version 5 fields
    for (uint32_t i = 0; i < paletteBytes / 4; ++i)
    {
        // A grey ramp, where entry 128 is 0x808080, so an index equals its grey level.
        Put32(out, i * 0x010101u);
    }
    for (int row = 0; row < picture.mHeight; ++row)
    {
        const int y = layout.mTopDown ? row : picture.mHeight - 1 - row;
        std::string bytes;
        for (int x = 0; x < picture.mWidth; ++x)
        {
            const uint32_t pixel = PixelAt(picture, x, y);
            // Red, green, blue, alpha: the order of mMasks, which the packing loop indexes in
            // step.
            const uint32_t channels[4] = {pixel >> 16 & 255, pixel >> 8 & 255, pixel & 255,
                                          pixel >> 24};
            if (layout.mBits == 24)
            {
                bytes += char(channels[2]);
                bytes += char(channels[1]);
                bytes += char(channels[0]);
                continue;
            }
            uint32_t packed = 0;
            for (int i = 0; i < 4; ++i)
            {
                packed |= IntoMask(channels[i], layout.mMasks[i]);
            }
            // Writes the low mBits / 8 bytes, lowest first. An 8-bit file keeps just the bottom
            // byte, which with the default masks is the blue value.
            for (int b = 0; b < layout.mBits / 8; ++b)
            {
                bytes += char(packed >> (8 * b) & 255);
            }
        }
        bytes.resize(size_t(rowBytes), char(0));
        out += bytes;
    }
    return out;
}

std::string GifFile(const Picture& picture)
{
    const uint32_t first = picture.mPixels.empty() ? 0 : picture.mPixels[0] & 0xFFFFFF;
    uint32_t second = first;
    for (uint32_t pixel : picture.mPixels)
    {
        // Keeps the last colour that differs from the first. In a picture of one colour second
        // stays equal to first, and the table still has its two entries.
        if ((pixel & 0xFFFFFF) != first)
        {
            second = pixel & 0xFFFFFF;
        }
    }
    std::string out = "GIF89a";
    Put16(out, unsigned(picture.mWidth));
    Put16(out, unsigned(picture.mHeight));
    out += char(0x80); // a global table of two colours
    out += char(0);
    out += char(0);
    for (uint32_t colour : {first, second})
    {
        out += char((colour >> 16) & 255);
        out += char((colour >> 8) & 255);
        out += char(colour & 255);
    }
    out += ',';
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, unsigned(picture.mWidth));
    Put16(out, unsigned(picture.mHeight));
    out += char(0);
    // LZW with 3-bit codes that never grow: a clear code before every two
    // pixels keeps the code table from filling up.
    out += char(2);
    std::string codes;
    uint32_t bits = 0;
    int bitCount = 0;
    // Packs 3-bit codes from the lowest bit up. Codes 4, 0, 1 make 4 + (0 << 3) + (1 << 6) = 0x44,
    // which is written once nine bits are in; one bit waits for the next code.
    auto put = [&](uint32_t code)
    {
        bits |= code << bitCount;
        bitCount += 3;
        while (bitCount >= 8)
        {
            codes += char(bits & 255);
            bits >>= 8;
            bitCount -= 8;
        }
    };
    // Both follow from the minimum code size of 2: clear is 1 << 2 and end is the code after it.
    const uint32_t clear = 4;
    const uint32_t end = 5;
    for (size_t i = 0; i < picture.mPixels.size(); ++i)
    {
        if (i % 2 == 0)
        {
            put(clear);
        }
        put((picture.mPixels[i] & 0xFFFFFF) == first ? 0 : 1);
    }
    put(end);
    if (bitCount > 0)
    {
        codes += char(bits & 255);
    }
    // GIF data goes in blocks led by a length byte, hence 255 at most; the zero length after the
    // loop ends them.
    for (size_t at = 0; at < codes.size(); at += 255)
    {
        const std::string block = codes.substr(at, 255);
        out += char(block.size());
        out += block;
    }
    out += char(0);
    out += ';';
    return out;
}

std::string DevilFile(const Picture& picture, const std::wstring& extension)
{
    std::vector<uint8_t> rgba;
    for (uint32_t pixel : picture.mPixels)
    {
        rgba.push_back(uint8_t(pixel >> 16));
        rgba.push_back(uint8_t(pixel >> 8));
        rgba.push_back(uint8_t(pixel));
        rgba.push_back(uint8_t(pixel >> 24));
    }
    ilInit();
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    std::string out;
    if (ilTexImage(ILuint(picture.mWidth), ILuint(picture.mHeight), 1, 4, IL_RGBA, IL_UNSIGNED_BYTE,
                   rgba.data()) == IL_TRUE)
    {
        ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT); // the rows above run from the top
        // The 4096 extra bytes leave room for file headers when the picture is tiny: one pixel
        // gets 4104 bytes.
        std::vector<uint8_t> buffer(rgba.size() * 2 + 4096);
        const ILuint size = ilSaveL(render::ImageDataDevil::TypeForExtension(extension),
                                    buffer.data(), ILuint(buffer.size()));
        out.assign(reinterpret_cast<const char*>(buffer.data()), size);
    }
    ilDeleteImages(1, &name);
    // DevIL queues its errors globally, so they are drained here and cannot show up in a later
    // caller's check. A failed upload is reported by the empty string alone.
    while (ilGetError() != IL_NO_ERROR)
    {
    }
    return out;
}

} // namespace test
