/*
 * Builds the registry of vertex layouts that maps a format id to its description and its buffer
 * cache creator. The first request for a format constructs the static descriptors; each one takes
 * the next id, lists its elements, derives its device flags and is then copied into the table.
 * Lookups by id read that table, while the vertex types return the original descriptors.
 */
#include "Core/Render/VertexFormat.h"

#include "Core/Render/Render.h"
#include "Platform/D3D9/VertexFormatFlags.h"

#include <memory>

namespace render
{

namespace
{

// The format table and the cache creators, by format id; freed at exit.
struct FormatTable
{
    std::vector<VertexFormat> mFormats;
    std::vector<std::unique_ptr<BufferDoubleCacheCreator>> mCreators;
    int mNextId = 0;
};

// A function-local static exists from its first call, so registration works however early in
// static initialisation another source file asks for a format.
FormatTable& Table()
{
    static FormatTable table;
    return table;
}

// The static descriptors of the vertex types, registered in id order the
// first time any format is asked for.
struct BuiltInFormats
{
    // The order of these calls fixes the ids: 0, 1 and 2. Swapping them renumbers the formats.
    BuiltInFormats()
    {
        VertexFormat::InitSVertex2D(&mSVertex2D);
        VertexFormat::InitSVertexGeom(&mSVertexGeom);
        VertexFormat::InitSVertexRT(&mSVertexRT);
    }

    VertexFormat mSVertex2D;
    VertexFormat mSVertexGeom;
    VertexFormat mSVertexRT;
};

const BuiltInFormats& Formats()
{
    static const BuiltInFormats formats;
    return formats;
}

// Registers the formats while the program starts.
[[maybe_unused]] const bool kFormatsRegistered = (Formats(), true);

// Stores a copy of the format and its type's creator at the format's id.
void Register(const VertexFormat& format, std::unique_ptr<BufferDoubleCacheCreator> creator)
{
    FormatTable& table = Table();
    const size_t id = size_t(format.mId);
    // Grows both vectors together so that one id indexes a format and its creator. Growth moves
    // the stored formats, so pointers from GetFormat hold only while no further format is
    // registered.
    if (table.mFormats.size() <= id)
    {
        table.mFormats.resize(id + 1);
        table.mCreators.resize(id + 1);
    }
    table.mFormats[id] = format;
    table.mCreators[id] = std::move(creator);
}

// Texture-coordinate bits depend on the set's number as well as its component count; the other
// usages map to fixed bits. An unknown usage adds none.
uint32_t ElementFlags(const VertexElement& element, unsigned texCoordSet)
{
    switch (element.mUsage)
    {
    case kUsagePosition:
        return platform::kVertexPositionXYZ;
    case kUsagePositionW:
        return platform::kVertexPositionXYZW;
    case kUsageNormal:
        return platform::kVertexNormal;
    case kUsageDiffuse:
        return platform::kVertexDiffuse;
    case kUsageSpecular:
        return platform::kVertexSpecular;
    case kUsageTexCoord:
        return platform::VertexTexSizeFlags(texCoordSet, unsigned(element.mComponents));
    default:
        return 0;
    }
}

} // namespace

void VertexFormat::AddElement(const char* name, int components, int size, int offset, int usage)
{
    mElements.push_back(VertexElement{name, components, size, offset, usage});
}

void VertexFormat::Derive()
{
    mDeclarationFlags = 0;
    mTexCoordSets.clear();
    for (const VertexElement& element : mElements)
    {
        // The set number is the count of sets found so far, read before this element is appended,
        // so the first texture-coordinate element becomes set 0.
        mDeclarationFlags |= ElementFlags(element, unsigned(mTexCoordSets.size()));
        if (element.mUsage == kUsageTexCoord)
        {
            mTexCoordSets.push_back(TexCoordSet{element.mComponents, element.mOffset});
        }
        if (element.mUsage == kUsagePosition || element.mUsage == kUsagePositionW)
        {
            mPositionName = element.mName;
            mPositionComponents = element.mComponents;
            mPositionSize = element.mSize;
            mPositionOffset = element.mOffset;
        }
    }
    // The number of sets is known only after the loop, so its bits are added last.
    if (!mTexCoordSets.empty())
    {
        mDeclarationFlags |= platform::VertexTexCountFlags(unsigned(mTexCoordSets.size()));
    }
}

void VertexFormat::InitSVertex2D(VertexFormat* format)
{
    // An id of 0 or more marks a descriptor already filled; running on would append its elements a
    // second time and use up another id.
    if (format->mId >= 0)
    {
        return;
    }
    format->mId = Table().mNextId++;
    format->mStride = int(sizeof(SVertex2D));
    // Counts are in vertices: 40960 of 32 bytes make 1,310,720 bytes per first buffer, and 10240
    // make 327,680 per overflow buffer.
    format->mFirstBufferCount = 40960;
    format->mOverflowBufferCount = 10240;
    // Arguments are components, size in bytes, offset and usage. Offsets must match the struct: 16
    // bytes of position, two packed colours at 16 and 20, then coordinates at 24, ending at the
    // stride of 32.
    format->AddElement("pos", 4, 16, 0, kUsagePositionW);
    format->AddElement("diff", 4, 4, 16, kUsageDiffuse);
    format->AddElement("spec", 4, 4, 20, kUsageSpecular);
    format->AddElement("tutv", 2, 8, 24, kUsageTexCoord);
    format->Derive();
    // Registration comes last because the table keeps a copy; anything changed in the descriptor
    // afterwards would not show in GetFormat.
    Register(*format, std::make_unique<BufferDoubleCacheCreatorConcrete<SVertex2D>>());
}

void VertexFormat::InitSVertexGeom(VertexFormat* format)
{
    if (format->mId >= 0)
    {
        return;
    }
    format->mId = Table().mNextId++;
    format->mStride = int(sizeof(SVertexGeom));
    format->mFirstBufferCount = 5120;
    format->mOverflowBufferCount = 1024;
    format->AddElement("pos", 3, 12, 0, kUsagePosition);
    format->AddElement("diff", 4, 4, 12, kUsageDiffuse);
    format->Derive();
    Register(*format, std::make_unique<BufferDoubleCacheCreatorConcrete<SVertexGeom>>());
}

void VertexFormat::InitSVertexRT(VertexFormat* format)
{
    if (format->mId >= 0)
    {
        return;
    }
    format->mId = Table().mNextId++;
    format->mStride = int(sizeof(SVertexRT));
    // Zero counts mean that this type has no dynamic buffer pool, though it still gets an id and a
    // creator.
    format->mFirstBufferCount = 0;
    format->mOverflowBufferCount = 0;
    format->AddElement("pos", 4, 16, 0, kUsagePositionW);
    format->AddElement("tutv", 2, 8, 16, kUsageTexCoord);
    format->Derive();
    Register(*format, std::make_unique<BufferDoubleCacheCreatorConcrete<SVertexRT>>());
}

int VertexFormat::GetFormatCount()
{
    Formats();
    return int(Table().mFormats.size());
}

// Returns the table's copy, a different object from the one SVertex2D::GetFormat gives; compare
// formats by id, not by address. An id out of range gives null.
const VertexFormat* VertexFormat::GetFormat(int id)
{
    Formats();
    const FormatTable& table = Table();
    return id >= 0 && size_t(id) < table.mFormats.size() ? &table.mFormats[size_t(id)] : nullptr;
}

BufferDoubleCacheCreator* VertexFormat::GetCreator(int id)
{
    Formats();
    const FormatTable& table = Table();
    return id >= 0 && size_t(id) < table.mCreators.size() ? table.mCreators[size_t(id)].get()
                                                          : nullptr;
}

// Names match exactly and the first match wins; null means that the format has no such element.
const VertexElement* VertexFormat::FindElement(const std::string& name) const
{
    for (const VertexElement& element : mElements)
    {
        if (element.mName == name)
        {
            return &element;
        }
    }
    return nullptr;
}

const VertexFormat& SVertex2D::GetFormat()
{
    return Formats().mSVertex2D;
}

const VertexFormat& SVertexGeom::GetFormat()
{
    return Formats().mSVertexGeom;
}

const VertexFormat& SVertexRT::GetFormat()
{
    return Formats().mSVertexRT;
}

} // namespace render
