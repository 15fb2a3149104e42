/*
 * Translates between vertex format flags and a layout of attributes with byte offsets. Decoding
 * appends attributes in the fixed order position, normal, diffuse, specular, texture coordinates,
 * and that order alone sets the offsets. The two size tables are inverses and must change
 * together.
 */
#include "Platform/D3D9/VertexFormatFlags.h"

namespace platform
{

namespace
{

// Size codes by component count 1 to 4.
constexpr uint32_t kSizeCodes[4] = {3, 0, 1, 2};
// Component counts by size code 0 to 3.
constexpr unsigned kCodeComponents[4] = {2, 3, 4, 1};

void Append(VertexLayout* layout, VertexAttributeUsage usage, unsigned index, unsigned components,
            bool packed)
{
    VertexAttribute attribute;
    attribute.mUsage = usage;
    attribute.mUsageIndex = index;
    attribute.mComponents = components;
    attribute.mPackedColor = packed;
    attribute.mOffset = layout->mStride;
    layout->mAttributes.push_back(attribute);
    // The stride so far is the next attribute's offset: a three-float position, a packed diffuse
    // colour and a two-float set land at 0, 12 and 16, stride 24.
    layout->mStride += packed ? 4 : components * 4;
}

} // namespace

uint32_t VertexTexSizeFlags(unsigned set, unsigned components)
{
    if (set >= kMaxTexCoordSets || components < 1 || components > 4)
    {
        // Two components also encode as 0, so a 0 result doesn't tell a refused argument from a
        // valid pair.
        return 0;
    }
    return kSizeCodes[components - 1] << (kVertexTexSizeShift + 2 * set);
}

bool DecodeVertexFormatFlags(uint32_t flags, VertexLayout* out)
{
    // Built locally so that a refused format leaves the caller's layout untouched.
    VertexLayout layout;
    const uint32_t position = flags & kVertexPositionMask;
    if (position == kVertexPositionXYZ)
    {
        Append(&layout, VertexAttributeUsage::Position, 0, 3, false);
    }
    else if (position == kVertexPositionXYZW)
    {
        Append(&layout, VertexAttributeUsage::Position, 0, 4, false);
    }
    else if (position != 0)
    {
        return false;
    }
    if (flags & kVertexNormal)
    {
        Append(&layout, VertexAttributeUsage::Normal, 0, 3, false);
    }
    if (flags & kVertexDiffuse)
    {
        Append(&layout, VertexAttributeUsage::Diffuse, 0, 4, true);
    }
    if (flags & kVertexSpecular)
    {
        Append(&layout, VertexAttributeUsage::Specular, 0, 4, true);
    }
    const unsigned sets = (flags & kVertexTexCountMask) >> kVertexTexCountShift;
    if (sets > kMaxTexCoordSets)
    {
        return false;
    }
    uint32_t known = kVertexPositionMask | kVertexNormal | kVertexDiffuse | kVertexSpecular |
                     kVertexTexCountMask;
    for (unsigned set = 0; set < sets; ++set)
    {
        const unsigned shift = kVertexTexSizeShift + 2 * set;
        // Size bits count as known only for declared sets; with one set declared, a nonzero size
        // code for set 1 makes the whole format fail below.
        known |= 3u << shift;
        Append(&layout, VertexAttributeUsage::TexCoord, set, kCodeComponents[(flags >> shift) & 3],
               false);
    }
    if ((flags & ~known) != 0)
    {
        return false;
    }
    *out = std::move(layout);
    return true;
}

} // namespace platform
