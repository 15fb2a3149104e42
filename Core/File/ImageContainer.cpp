/*
 * Serves the layers of a layout as if they were files, and chooses which kind of layout to open
 * for a path. Layers sit in mLayers in the order they were added, for access by index and for
 * ListLayers, and in mLayerByName sorted by name, for lookups and folder queries. Folders are not
 * stored: they are derived from the '/' in layer names, compared against a lowered prefix.
 */
#include "Core/File/ImageContainer.h"

#include "Core/File/Archiver.h"
#include "Core/File/FileContainer.h"
#include "Core/File/Path.h"
#include "Core/File/PsdFile.h"
#include "Core/File/PsdFolder.h"

namespace file
{

namespace
{
std::wstring LowerAscii(std::wstring text)
{
    for (wchar_t& c : text)
    {
        if (c >= L'A' && c <= L'Z')
        {
            c = wchar_t(c - L'A' + L'a');
        }
    }
    return text;
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix)
{
    // An empty prefix matches any text, so listing the empty folder starts at the top of the
    // layout.
    return text.compare(0, prefix.size(), prefix) == 0;
}
} // namespace

std::wstring LayerFolderPrefix(const std::wstring& folder)
{
    return LowerAscii(NormalizeDirectory(folder));
}

ImageContainer::ImageContainer(const std::wstring& path, FileContainer* parent)
    : mPath(path), mParent(parent)
{
}

FileInfo* ImageContainer::Open(const std::wstring& name, const wchar_t* const* extensions,
                               int count, int* matchedIndex)
{
    return OpenLayerFile(name, extensions, count, matchedIndex);
}

std::wstring ImageContainer::GetFullPath()
{
    // The parent is held as a plain pointer and used here, so it must outlive this container.
    return mParent->GetFullPath() + mPath + L"/";
}

const base::ImageInfo* ImageContainer::FindLayer(const std::wstring& name) const
{
    // Looks the name up exactly as given, whereas HasLayer lowers its ASCII letters first.
    auto found = mLayerByName.find(name);
    return found == mLayerByName.end() ? nullptr : found->second;
}

const base::ImageInfo* ImageContainer::GetLayer(int index) const
{
    // An index outside the list gives null, including a negative one, which the cast alone would
    // turn into a huge position.
    return index >= 0 && index < int(mLayers.size()) ? mLayers[size_t(index)] : nullptr;
}

ImageFileInfo* ImageContainer::MakeFileInfo(const base::ImageInfo& layer,
                                            const std::wstring& fullPath, bool inPack)
{
    auto* info = new ImageFileInfo;
    // The cast limits the assignment to the ImageInfo part, leaving the file part to be filled
    // below. Both bases have an mName, which is why the next line has to name FileInfo.
    static_cast<base::ImageInfo&>(*info) = layer;
    info->FileInfo::mName = GetNameWithoutExtension(layer.mName);
    info->mFullPath = fullPath;
    info->mContainer = this;
    info->mInPack = inPack;
    return info;
}

void ImageContainer::ListLayers(const std::wstring& folder, bool recursive,
                                std::vector<std::wstring>& out, bool relativeNames) const
{
    std::wstring prefix = LayerFolderPrefix(folder);
    for (const base::ImageInfo* layer : mLayers)
    {
        const std::wstring& name = layer->mName;
        if (!StartsWith(name, prefix))
        {
            continue;
        }
        // A further '/' after the prefix means the layer lies in a subgroup. For folder "UI" the
        // prefix is "ui/": "ui/ok" is a direct member, while "ui/icons/x" is listed only with
        // recursive set.
        if (!recursive && name.find(L'/', prefix.size()) != std::wstring::npos)
        {
            continue;
        }
        out.push_back(relativeNames ? name.substr(prefix.size()) : name);
    }
}

void ImageContainer::ListFolders(const std::wstring& folder, std::vector<std::wstring>& out,
                                 bool relativeNames) const
{
    std::wstring prefix = LayerFolderPrefix(folder);
    std::wstring previous;
    bool any = false;
    // Walks the sorted map, not mLayers, because there all names of one group are neighbours.
    // Comparing with the previous group is then enough to drop repeats: "ui/icons/a" and
    // "ui/icons/b" give "icons" once.
    for (const auto& [name, layer] : mLayerByName)
    {
        if (!StartsWith(name, prefix))
        {
            continue;
        }
        std::size_t slash = name.find(L'/', prefix.size());
        if (slash == std::wstring::npos)
        {
            continue;
        }
        std::wstring group = name.substr(prefix.size(), slash - prefix.size());
        // The flag keeps an empty first group name from being taken for a repeat of the initial
        // empty string.
        if (any && group == previous)
        {
            continue;
        }
        any = true;
        previous = group;
        out.push_back(relativeNames ? group : prefix + group);
    }
}

bool ImageContainer::HasLayer(const std::wstring& name) const
{
    return mLayerByName.count(LowerAscii(name)) != 0;
}

bool ImageContainer::HasFolder(const std::wstring& folder) const
{
    std::wstring prefix = LayerFolderPrefix(folder);
    for (const auto& [name, layer] : mLayerByName)
    {
        if (StartsWith(name, prefix) && name.find(L'/', prefix.size()) != std::wstring::npos)
        {
            return true;
        }
    }
    return false;
}

ImageContainer* FileContainer::OpenImageContainer(const std::wstring& path)
{
    std::wstring rest;
    if (FileContainer* pack = FindPack(path, rest))
    {
        // Runs the same choice inside the pack with the shortened path; FindPack returns null
        // there, so the tests below decide.
        return pack->OpenImageContainer(rest);
    }
    // Folders are tested first, so a folder "main" wins over a file "main.psd" beside it.
    if (DoDirectoryExists(path))
    {
        return new PsdFolder(path, this);
    }
    // The order sets the preference: "ui/main" is tried as "ui/main.psd" and then as given, which
    // lets a path that already ends in ".psd" match through the empty extension.
    static const wchar_t* const kLayoutExtensions[] = {L".psd", L""};
    int matched = 0;
    if (DoExists(path, kLayoutExtensions, 2, &matched))
    {
        return new PsdFile(path + kLayoutExtensions[matched], this);
    }
    return nullptr;
}

} // namespace file
