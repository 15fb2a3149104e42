#pragma once

#include "Core/File/ImageContainer.h"

#include <map>

namespace file
{

// A layout kept as a folder: one image file per layer and a layers.xml index.
class PsdFolder : public ImageContainer
{
public:
    // Reads path/layers.xml through the parent; a missing or unreadable index
    // gives a container without layers.
    PsdFolder(const std::wstring& path, FileContainer* parent);

    base::Stream* OpenFile(const std::wstring& name) override;
    ImageFileInfo* OpenLayerFile(const std::wstring& name, const wchar_t* const* extensions,
                                 int count, int* matchedIndex) override;
    bool HasLayerFile(const std::wstring& name) override;

private:
    std::map<std::wstring, base::ImageInfo> mByName;
};

} // namespace file
