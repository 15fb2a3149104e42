/*
 * Serves the layers of a PSD document as if they were files. The constructor reads and decodes the
 * whole document once, turns its records into named layers in mByName, and keeps the decoded
 * document for the life of the container. Each layer points at its record there, so later opens
 * take pixels from memory and do not go back to the parent.
 */
#include "Core/File/PsdFile.h"

#include "Core/Base/Log.h"
#include "Core/Base/MemoryStream.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileContainer.h"

#include <vector>

namespace file
{

namespace
{
// A short read counts as failure, so the decoder never sees a partly filled buffer.
bool ReadAll(FileContainer* parent, const std::wstring& path, std::vector<uint8_t>& bytes)
{
    std::unique_ptr<base::Stream> stream(parent->OpenFile(path));
    if (stream == nullptr)
    {
        return false;
    }
    int size = stream->GetSize();
    if (size < 0)
    {
        return false;
    }
    bytes.resize(size_t(size));
    return stream->Read(bytes.data(), size) == size;
}
} // namespace

PsdFile::PsdFile(const std::wstring& path, FileContainer* parent)
    : ImageContainer(path, parent), mDocument(std::make_unique<psd::Document>())
{
    std::vector<uint8_t> bytes;
    // Both early returns leave mByName empty, and OpenFile then finds nothing.
    if (!ReadAll(parent, path, bytes))
    {
        PV_LOG(L"Cannot read layout %s\n") % path;
        return;
    }
    if (!psd::Parse(bytes.data(), bytes.size(), *mDocument))
    {
        PV_LOG(L"Cannot decode layout %s: %s\n") % path %
            base::ToWideString(mDocument->mError, base::StringEncoding::Utf8);
        return;
    }
    // The layers built below keep pointers into this vector, so it must not grow, shrink or be
    // replaced while mByName is in use.
    const std::vector<psd::Layer>& records = mDocument->mLayers;
    PV_LOG(L"Layers count: %d\n") % int(records.size());

    const float scale = GetImageScale();
    // Names of the groups open at this point, outermost first. Walking down from the top meets a
    // GroupStart before its members: GroupStart "hud", layer "icon", GroupEnd gives "hud/icon".
    std::vector<std::wstring> groups;
    // From the top-most record down; the bottom record is not a layer.
    for (std::size_t i = records.size(); i-- > 1;)
    {
        const psd::Layer& record = records[i];
        std::wstring name = base::ToWideString(record.mName, base::StringEncoding::Ansi);
        if (record.mKind == psd::LayerKind::GroupStart)
        {
            groups.push_back(name);
            continue;
        }
        if (record.mKind == psd::LayerKind::GroupEnd)
        {
            // A GroupEnd without an open group is ignored, since pop_back on an empty vector is
            // undefined.
            if (!groups.empty())
            {
                groups.pop_back();
            }
            continue;
        }

        PsdFileLayer layer;
        for (const std::wstring& group : groups)
        {
            layer.mName += group + L"/";
        }
        layer.mName += name;
        int left = record.mLeft;
        int top = record.mTop;
        int width = record.mWidth;
        int height = record.mHeight;
        // The markers stay part of the layer's name, and "|box" wins when both are present. A box
        // keeps its rectangle.
        if (name.find(L"|box") != std::wstring::npos)
        {
            layer.mIsImage = false;
        }
        else if (name.find(L"|center") != std::wstring::npos)
        {
            // Shrinks the rectangle to its middle point, in whole document pixels before scaling:
            // left 10 and width 5 give 12, which a scale of 0.5 turns into 6.
            left += width / 2;
            top += height / 2;
            width = 0;
            height = 0;
            layer.mIsImage = false;
        }
        layer.mRect = {float(left) * scale, float(top) * scale, float(width) * scale,
                       float(height) * scale};
        layer.mOpacity = record.mOpacity;
        // The record's position in the document, so a lower index lies nearer the bottom.
        layer.mIndex = int(i);
        layer.mRawPixels = true;
        layer.mScale = scale;
        layer.mRecord = &record;
        AddLayer(mByName, layer);
    }
}

base::Stream* PsdFile::OpenFile(const std::wstring& name)
{
    auto found = mByName.find(name);
    if (found == mByName.end() || found->second.mRecord == nullptr)
    {
        return nullptr;
    }
    // The stream's length is in bytes: six pixels make 24.
    const std::vector<uint32_t>& pixels = found->second.mRecord->mPixels;
    // The pixels as 32-bit values in the machine's byte order.
    return new base::MemoryStream(pixels.data(), unsigned(pixels.size() * sizeof(uint32_t)));
}

// A layer's name carries no file extension here, so the list is used only to report a match: the
// index of its first empty entry, such as 1 for {".png", ""}. Without such an entry matchedIndex
// is left as it was.
ImageFileInfo* PsdFile::OpenLayerFile(const std::wstring& name, const wchar_t* const* extensions,
                                      int count, int* matchedIndex)
{
    const base::ImageInfo* layer = FindLayer(name);
    if (layer == nullptr)
    {
        return nullptr;
    }
    if (extensions != nullptr && matchedIndex != nullptr)
    {
        for (int i = 0; i < count; ++i)
        {
            if (extensions[i] != nullptr && extensions[i][0] == L'\0')
            {
                *matchedIndex = i;
                break;
            }
        }
    }
    return MakeFileInfo(*layer, name, true);
}

bool PsdFile::HasLayerFile(const std::wstring& name)
{
    return FindLayer(name) != nullptr;
}

} // namespace file
