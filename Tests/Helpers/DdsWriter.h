#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Builds DirectDraw Surface files in memory for tests and fuzzing seeds: the
// magic "DDS ", a 124-byte header as image tools write it (32-bit BGRA masks
// or a DXT four-character code), then the pixel bytes as given. The members
// marked as damage write deliberately broken fields.
namespace test
{

enum class DdsFormat
{
    Bgra, // uncompressed: 4 bytes per pixel B, G, R, A unless the layout says otherwise
    Dxt1,
    Dxt3,
    Dxt5,
};

class DdsWriter
{
public:
    DdsWriter(uint32_t width, uint32_t height, DdsFormat format)
        : mWidth(width), mHeight(height), mFormat(format)
    {
    }

    std::vector<uint8_t> Build() const;

    // Bytes of level 0 for the writer's size and format.
    size_t LevelSize() const { return LevelSize(mWidth, mHeight); }
    size_t LevelSize(uint32_t width, uint32_t height) const;

    // File offsets of the header fields the reader uses.
    static constexpr size_t kHeightOffset = 12;
    static constexpr size_t kWidthOffset = 16;
    static constexpr size_t kLevelCountOffset = 28;
    static constexpr size_t kPixelFlagsOffset = 80;
    static constexpr size_t kFourCcOffset = 84;
    static constexpr size_t kHeaderSize = 128;

    uint32_t mWidth;
    uint32_t mHeight;
    DdsFormat mFormat;
    uint32_t mLevelCount = 1;
    std::vector<uint8_t> mPixels; // written after the header unchanged

    // Uncompressed layout: bits per pixel, the red, green, blue and alpha
    // masks, and whether the alpha mask is flagged as in use.
    uint32_t mBitCount = 32;
    std::array<uint32_t, 4> mMasks = {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u};
    bool mAlphaPixels = true;

    // Damage.
    std::optional<std::array<char, 4>> mMagic;
    std::optional<std::array<char, 4>> mFourCc;
};

// One 4x4 block of each kind, bytes as the file holds them.
// Colour block: two 5:6:5 colours and 16 2-bit indices, pixel 0 lowest.
std::array<uint8_t, 8> DxtColorBlock(uint16_t c0, uint16_t c1,
                                     const std::array<uint8_t, 16>& indices);
// DXT3 alpha: 16 4-bit values, pixel 0 lowest.
std::array<uint8_t, 8> DxtExplicitAlpha(const std::array<uint8_t, 16>& alpha);
// DXT5 alpha: endpoints and 16 3-bit indices, pixel 0 lowest.
std::array<uint8_t, 8> DxtInterpolatedAlpha(uint8_t a0, uint8_t a1,
                                            const std::array<uint8_t, 16>& indices);

// The same index or value for all 16 pixels.
inline std::array<uint8_t, 16> AllSixteen(uint8_t value)
{
    std::array<uint8_t, 16> all;
    all.fill(value);
    return all;
}

// Appends bytes to a level under construction.
template <size_t N>
void AppendBlock(std::vector<uint8_t>& level, const std::array<uint8_t, N>& block)
{
    level.insert(level.end(), block.begin(), block.end());
}

} // namespace test
