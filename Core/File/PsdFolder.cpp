/*
 * Presents a folder with a layers.xml index as a layout. The constructor reads the index through
 * the parent container and copies each accepted Layer element into mByName, so the XML document is
 * dropped when it ends. Pixels stay in files: a layer either has its own image under the layout's
 * folder or names a region of an atlas texture. Opening a layer looks it up in the index first,
 * then asks the parent which image file exists.
 */
#include "Core/File/PsdFolder.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileContainer.h"
#include "Core/File/Path.h"

#include <tinyxml2.h>

#include <memory>

namespace file
{

namespace
{
// Goes through Open and OpenStream, and accepts the index only when every byte was read, so a
// cut-off file is not parsed.
bool ReadIndex(FileContainer* parent, const std::wstring& path, std::string& bytes)
{
    std::unique_ptr<FileInfo> info(parent->Open(path, nullptr, 0, nullptr));
    if (info == nullptr)
    {
        return false;
    }
    std::unique_ptr<base::Stream> stream(info->OpenStream());
    if (stream == nullptr)
    {
        return false;
    }
    int size = stream->GetSize();
    if (size < 0)
    {
        return false;
    }
    bytes.assign(size_t(size), '\0');
    return stream->Read(bytes.data(), size) == size;
}
} // namespace

PsdFolder::PsdFolder(const std::wstring& path, FileContainer* parent) : ImageContainer(path, parent)
{
    std::string bytes;
    // Failure here is silent and leaves a layout without layers, whereas a parse error is logged.
    if (!ReadIndex(parent, path + L"/layers.xml", bytes))
    {
        return;
    }
    tinyxml2::XMLDocument document(true);
    if (document.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS)
    {
        PV_LOG(L"Cannot parse %s/layers.xml: %s\n") % path %
            base::ToWideString(document.ErrorStr(), base::StringEncoding::Utf8);
        return;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement("Layers");
    if (root == nullptr)
    {
        return;
    }
    const float scale = GetImageScale();
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("Layer"); element != nullptr;
         element = element->NextSiblingElement("Layer"))
    {
        const char* name = element->Attribute("name");
        if (name == nullptr)
        {
            break;
        }
        base::ImageInfo layer;
        layer.mName = base::ToWideString(name, base::StringEncoding::Utf8);
        // A layer's name is also the path of its file within the layout.
        std::wstring layerPath = layer.mName;
        // CheckDataPath rewrites its argument, so it gets a copy and mName keeps the spelling of
        // the index. A name such as "../x" skips only this layer.
        if (!CheckDataPath(layerPath))
        {
            PV_LOG(L"Layer %s of %s lies outside its layout\n") % layer.mName % path;
            continue;
        }
        // A missing coordinate or size reads as 0, while a missing opacity below means fully
        // opaque.
        layer.mRect = {float(element->IntAttribute("x")) * scale,
                       float(element->IntAttribute("y")) * scale,
                       float(element->IntAttribute("width")) * scale,
                       float(element->IntAttribute("height")) * scale};
        layer.mOpacity = element->IntAttribute("opacity", 255);
        layer.mIndex = element->IntAttribute("ind", 0);
        layer.mScale = scale;
        if (const char* atlas = element->Attribute("atlas"))
        {
            std::wstring atlasName = base::ToWideString(atlas, base::StringEncoding::Utf8);
            // Checked in place, so the texture path built below has forward slashes. A refused
            // atlas drops the whole layer, not just its atlas data.
            if (!CheckDataPath(atlasName))
            {
                PV_LOG(L"Layer %s of %s names an atlas outside its layout: %s\n") % layer.mName %
                    path % atlasName;
                continue;
            }
            // The index gives two corners, the layer stores an offset and a size. The v axis is
            // flipped, so the offset comes from tv2: tv1 0.5 and tv2 0.75 give an offset of 0.25
            // and a size of 0.25. The u axis is not flipped: tu1 0.125 and tu2 0.5 give 0.125 and
            // 0.375.
            double tu1 = element->DoubleAttribute("tu1");
            double tv1 = element->DoubleAttribute("tv1");
            double tu2 = element->DoubleAttribute("tu2");
            double tv2 = element->DoubleAttribute("tv2");
            layer.mInAtlas = true;
            layer.mAtlasTexture = GetFullPath() + atlasName;
            layer.mAtlasOffset[0] = float(tu1);
            layer.mAtlasOffset[1] = float(1.0 - tv2);
            layer.mAtlasSize[0] = float(tu2 - tu1);
            layer.mAtlasSize[1] = float(tv2 - tv1);
        }
        AddLayer(mByName, layer);
    }
}

base::Stream* PsdFolder::OpenFile(const std::wstring& name)
{
    // The name must already carry its extension, as none is tried here.
    return mParent->OpenFile(mPath + L"/" + name);
}

ImageFileInfo* PsdFolder::OpenLayerFile(const std::wstring& name, const wchar_t* const* extensions,
                                        int count, int* matchedIndex)
{
    const base::ImageInfo* layer = FindLayer(name);
    if (layer == nullptr)
    {
        return nullptr;
    }
    std::wstring fullPath = name;
    // A layer in an atlas needs no file of its own, so its name is passed on unchanged and
    // matchedIndex is not written. The same happens when no extension list is given.
    if (!layer->mInAtlas && extensions != nullptr)
    {
        int matched = 0;
        if (!mParent->Exists(mPath + L"/" + name, extensions, count, &matched))
        {
            return nullptr;
        }
        if (matchedIndex != nullptr)
        {
            *matchedIndex = matched;
        }
        // With {".png", ".jpg"} and a match at 1, "hud/icon" becomes "hud/icon.jpg".
        fullPath = name + extensions[matched];
    }
    return MakeFileInfo(*layer, fullPath, mParent->IsPack());
}

// Asks the parent for a file with one of the known image extensions and does not consult mByName,
// so the answer depends on the files present, not on what layers.xml lists.
bool PsdFolder::HasLayerFile(const std::wstring& name)
{
    std::wstring path = name;
    // The check works on a copy because it changes separators; the parent is asked with the name
    // as given.
    if (!CheckDataPath(path))
    {
        return false;
    }
    return mParent->Exists(mPath + L"/" + name, kImageExtensions, kImageExtensionCount, nullptr);
}

} // namespace file
