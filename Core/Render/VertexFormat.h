#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render
{

class BufferDoubleCacheCreator;

// What a vertex element holds; decides the element's declaration bits.
enum VertexUsage
{
    kUsagePosition = 0,  // x, y, z
    kUsagePositionW = 1, // x, y, z, w
    kUsageNormal = 2,
    kUsageDiffuse = 3,  // packed 0xAARRGGBB
    kUsageSpecular = 4, // packed 0xAARRGGBB
    kUsageTexCoord = 5, // sets counted from 0 in declaration order
};

struct VertexElement
{
    std::string mName;
    int mComponents = 0;
    int mSize = 0; // bytes
    int mOffset = 0;
    int mUsage = kUsagePosition;
};

struct TexCoordSet
{
    int mComponents = 0;
    int mOffset = 0;
};

// The static description of one vertex type: its layout, its declaration bits
// for the device and the sizes of its dynamic buffer pool. Formats are
// registered once, in the order SVertex2D (id 0), SVertexGeom (1), SVertexRT
// (2), and live until exit.
class VertexFormat
{
public:
    int mId = -1;
    int mFirstBufferCount = 0;    // elements per buffer of the first pair; 0: no pool
    int mOverflowBufferCount = 0; // elements per overflow buffer; the largest reservation
    int mStride = 0;
    uint32_t mDeclarationFlags = 0;
    std::string mPositionName;
    int mPositionComponents = 0;
    int mPositionSize = 0;
    int mPositionOffset = 0;
    std::vector<VertexElement> mElements;
    std::vector<TexCoordSet> mTexCoordSets;

    // Fill a type's static descriptor, take the next id, derive the flags and
    // register a copy and the type's cache creator at that id. Each runs once;
    // the registry calls them in id order on first use of any format.
    static void InitSVertex2D(VertexFormat* format);
    static void InitSVertexGeom(VertexFormat* format);
    static void InitSVertexRT(VertexFormat* format);

    // The registered formats by id.
    static int GetFormatCount();
    static const VertexFormat* GetFormat(int id);
    static BufferDoubleCacheCreator* GetCreator(int id);

    const VertexElement* FindElement(const std::string& name) const;

private:
    void AddElement(const char* name, int components, int size, int offset, int usage);
    // Declaration bits of the elements, the texture-coordinate sets and the
    // position fields.
    void Derive();
};

struct SVertex2D
{
    float x, y, z, w;
    uint32_t diffuse;
    uint32_t specular; // green: tint, blue: 255 - tint (the tint shader's factors)
    float u, v;

    static const VertexFormat& GetFormat();
};

struct SVertexGeom
{
    float x, y, z;
    uint32_t diffuse;

    static const VertexFormat& GetFormat();
};

struct SVertexRT
{
    float x, y, z, w;
    float u, v;

    static const VertexFormat& GetFormat();
};

static_assert(sizeof(SVertex2D) == 32);
static_assert(sizeof(SVertexGeom) == 16);
static_assert(sizeof(SVertexRT) == 24);

} // namespace render
