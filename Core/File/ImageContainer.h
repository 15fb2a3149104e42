#pragma once

#include "Core/File/Container.h"
#include "Core/File/ImageInfo.h"

#include <map>
#include <string>
#include <vector>

namespace file
{

class FileContainer;

// What a layout container hands out for a layer: the file part and a copy of
// the layer's description. The caller deletes it.
class ImageFileInfo : public FileInfo, public base::ImageInfo
{
};

// A layout presented as a container whose files are its layers.
class ImageContainer : public Container
{
public:
    ImageContainer(const std::wstring& path, FileContainer* parent);

    FileInfo* Open(const std::wstring& name, const wchar_t* const* extensions, int count,
                   int* matchedIndex) override;
    // The parent's prefix, the container's path and '/'.
    std::wstring GetFullPath() override;

    virtual ImageFileInfo* OpenLayerFile(const std::wstring& name, const wchar_t* const* extensions,
                                         int count, int* matchedIndex) = 0;
    const base::ImageInfo* FindLayer(const std::wstring& name) const;
    const base::ImageInfo* GetLayer(int index) const;
    int GetLayerCount() const { return int(mLayers.size()); }
    // Layers whose names start with the folder; only its direct members
    // unless recursive is set.
    virtual void ListLayers(const std::wstring& folder, bool recursive,
                            std::vector<std::wstring>& out, bool relativeNames) const;
    // The groups directly inside folder, each once.
    virtual void ListFolders(const std::wstring& folder, std::vector<std::wstring>& out,
                             bool relativeNames) const;
    virtual bool HasLayer(const std::wstring& name) const;
    virtual bool HasLayerFile(const std::wstring& name) = 0;
    virtual bool HasFolder(const std::wstring& folder) const;

    const std::wstring& GetPath() const { return mPath; }

    // The application's image scale, applied to the rectangles of layouts
    // opened from then on; 1 until the application sets it.
    static void SetImageScale(float scale) { sImageScale = scale; }
    static float GetImageScale() { return sImageScale; }

protected:
    static inline float sImageScale = 1.0f;
    // Enters a layer; a repeated name keeps the earlier layer, which the list
    // then refers to again.
    template <class L>
    void AddLayer(std::map<std::wstring, L>& byName, const L& layer)
    {
        auto entry = byName.emplace(layer.mName, layer).first;
        mLayers.push_back(&entry->second);
        mLayerByName[layer.mName] = &entry->second;
    }
    ImageFileInfo* MakeFileInfo(const base::ImageInfo& layer, const std::wstring& fullPath,
                                bool inPack);

    std::wstring mPath;
    FileContainer* mParent;
    std::vector<const base::ImageInfo*> mLayers;
    std::map<std::wstring, const base::ImageInfo*> mLayerByName;
};

// Folder names as layouts compare them: '/' separators, one trailing '/',
// ASCII letters lowered; empty for an empty folder.
std::wstring LayerFolderPrefix(const std::wstring& folder);

} // namespace file
