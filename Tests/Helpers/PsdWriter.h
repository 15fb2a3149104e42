#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Builds layered Photoshop documents (8-bit RGB, version 1) in memory for
// tests and fuzzing seeds. Layers are kept in file order, bottom-most first,
// so a group is written as its end divider, then its layers, then its start.
// The members marked as damage write deliberately broken fields.
namespace test
{

struct PsdWriterLayer
{
    std::string mName; // written as the record's Pascal string (at most 255 bytes)
    std::optional<std::u16string> mUnicodeName; // written as a 'luni' block
    std::optional<uint32_t> mSectionType;       // written as an 'lsct' block: 1 folder, 3 divider
    int mLeft = 0;
    int mTop = 0;
    int mWidth = 0;
    int mHeight = 0;
    uint8_t mOpacity = 255;
    std::vector<uint32_t> mPixels; // 0xAARRGGBB, rows from the top
    bool mRle = false;
    bool mAlpha = true; // write the transparency channel

    // Damage.
    std::optional<std::array<int32_t, 4>> mRawRect; // top, left, bottom, right
    std::optional<std::vector<int>> mChannelIds;    // channels written, in order
    std::optional<uint16_t> mCompression;           // compression code written
    int64_t mLastChannelLengthDelta = 0;            // added to the last declared length
    int mFirstRowSizeDelta = 0;                     // added to the first RLE row size
    std::optional<uint16_t> mChannelCount;          // channel count written
};

class PsdWriter
{
public:
    PsdWriter(int width, int height) : mWidth(width), mHeight(height) {}

    PsdWriterLayer& AddLayer(const std::string& name, int left, int top, int width, int height,
                             std::vector<uint32_t> pixels);
    // The record above a group's layers; it carries the group's name.
    PsdWriterLayer& AddGroupStart(const std::string& name);
    // The hidden record below a group's layers.
    PsdWriterLayer& AddGroupEnd();

    std::vector<uint8_t> Build() const;

    int mWidth;
    int mHeight;
    std::vector<PsdWriterLayer> mLayers;
    bool mRleImageData = false;

    // Damage.
    uint16_t mVersion = 1;
    uint16_t mChannels = 3;
    uint16_t mDepth = 8;
    uint16_t mMode = 3;
    std::optional<int16_t> mLayerCount;
    int64_t mLayerInfoLengthDelta = 0;
};

// PackBits-compresses one row the way image editors do: runs of three or more
// equal bytes as repeat packets, everything else as literals.
std::vector<uint8_t> PackBits(const uint8_t* row, size_t size);

} // namespace test
