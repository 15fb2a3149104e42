#pragma once

#include "Core/File/ImageContainer.h"
#include "Libs/psd/Psd.h"

#include <map>
#include <memory>

namespace file
{

// A layer of a PSD document, with the decoder's record that holds its pixels.
class PsdFileLayer : public base::ImageInfo
{
public:
    const psd::Layer* mRecord = nullptr;
};

// A layout read from a PSD document: every pixel layer is a file named by its
// group path, whose bytes are the layer's 0xAARRGGBB pixels.
class PsdFile : public ImageContainer
{
public:
    // Decodes the document through the parent; a document that cannot be
    // decoded gives a container without layers.
    PsdFile(const std::wstring& path, FileContainer* parent);

    base::Stream* OpenFile(const std::wstring& name) override;
    ImageFileInfo* OpenLayerFile(const std::wstring& name, const wchar_t* const* extensions,
                                 int count, int* matchedIndex) override;
    bool HasLayerFile(const std::wstring& name) override;

private:
    std::unique_ptr<psd::Document> mDocument;
    std::map<std::wstring, PsdFileLayer> mByName;
};

} // namespace file
