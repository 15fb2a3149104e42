#pragma once

#include "Core/Base/Result.h"

#include <string>

namespace base
{
class ImageInfo;
}

namespace file
{
class ImageContainer;
}

namespace layer
{
class ImageLayer;
}

namespace render
{
class Render;
}

namespace framework
{

// Loads the picture path (a layer name when a layout container is given)
// through render and wraps it in a new image layer that owns it. With
// usePosition the layer stands where the picture sits in its layout. The
// picture's description is copied to info when one is given. A failed load
// makes no layer and is returned.
PvResultEnum CreateImageLayer(render::Render* render, const std::wstring& path,
                              file::ImageContainer* container, layer::ImageLayer** layer,
                              bool usePosition, base::ImageInfo* info);

// Where the skinned controls get their image layers from: the object that
// owns the renderer (the game application) installs itself as the current
// source; tests install their own.
class ImageLayerSource
{
public:
    virtual ~ImageLayerSource();
    virtual PvResultEnum CreateImageLayer(const std::wstring& path, file::ImageContainer* container,
                                          layer::ImageLayer** layer, bool usePosition,
                                          base::ImageInfo* info) = 0;

    // Null until a source is installed.
    static ImageLayerSource* GetCurrent() { return sCurrent; }
    static void SetCurrent(ImageLayerSource* source) { sCurrent = source; }

private:
    static inline ImageLayerSource* sCurrent = nullptr;
};

} // namespace framework
