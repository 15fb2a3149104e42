#pragma once

// Vertex format flags: one 32-bit word that describes an interleaved vertex.
// Elements are laid out in this order, each present when its bit is set:
// position (3 or 4 floats), normal (3 floats), diffuse colour (packed
// 0xAARRGGBB, 4 bytes), specular colour (packed), then 1 to 8 texture
// coordinate sets of 1 to 4 floats each.

#include <cstdint>
#include <vector>

namespace platform
{

enum VertexFormatFlagBits : uint32_t
{
    kVertexPositionMask = 0x400E,
    kVertexPositionXYZ = 0x2,
    kVertexPositionXYZW = 0x4002,
    kVertexNormal = 0x10,
    kVertexDiffuse = 0x40,
    kVertexSpecular = 0x80,
    kVertexTexCountMask = 0xF00,
    kVertexTexCountShift = 8,
    kVertexTexSizeShift = 16, // two bits per set from here
};

constexpr unsigned kMaxTexCoordSets = 8;

// The number of texture-coordinate sets, in the position the flags keep it.
constexpr uint32_t VertexTexCountFlags(unsigned sets)
{
    return sets << kVertexTexCountShift;
}

// The size bits of texture-coordinate set `set` with 1 to 4 components.
uint32_t VertexTexSizeFlags(unsigned set, unsigned components);

enum class VertexAttributeUsage
{
    Position,
    Normal,
    Diffuse,
    Specular,
    TexCoord,
};

struct VertexAttribute
{
    VertexAttributeUsage mUsage = VertexAttributeUsage::Position;
    unsigned mUsageIndex = 0; // texture-coordinate set, or 0
    unsigned mComponents = 0; // floats, or 4 bytes for a packed colour
    bool mPackedColor = false;
    unsigned mOffset = 0;
};

struct VertexLayout
{
    unsigned mStride = 0;
    std::vector<VertexAttribute> mAttributes;
};

// Expands flags into their attributes; false for flags that name an unknown
// position type, bits outside the documented ones or more than 8 sets.
bool DecodeVertexFormatFlags(uint32_t flags, VertexLayout* out);

} // namespace platform
