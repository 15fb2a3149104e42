#pragma once

#include "Core/Base/MathTypes.h"

#include <string>
#include <vector>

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
class Layer;
} // namespace layer

namespace render
{
class Image;
}

class OstrelFrameEntry;

// Small functions that build entries and image layers from a layout.

// The layer of that name, or null.
const base::ImageInfo* findPsdLayer(file::ImageContainer* container, const std::wstring& name);

// A new picture of the layer (the caller owns it); null when the layout lacks
// the layer or its picture cannot be loaded.
render::Image* loadLayerImage(file::ImageContainer* container, const std::wstring& name);

// Gives the image layer the layer's picture (the image layer owns it) and
// moves it to the layer's place less origin; the position is written only
// when it changes. A layer the layout lacks changes nothing.
void placeImageLayer(layer::ImageLayer* imageLayer, file::ImageContainer* container,
                     const std::wstring& name, const math::Point3& origin);

// A new visible entry with the layer's rectangle, picture (owned), full name
// and index; an entry without picture when the layout lacks the layer.
OstrelFrameEntry* createFrameEntryFromLayer(file::ImageContainer* container,
                                            const std::wstring& name);

// Takes the layer out of its parent's children; returns the layer.
layer::Layer* detachFromParent(layer::Layer* layer);

// The largest right and bottom edges of the entries, from (0, 0).
math::Point3 framesExtent(const std::vector<OstrelFrameEntry*>& entries);

// The order screens draw their entries in: by layer index.
bool compareFrameEntryIndex(const OstrelFrameEntry* a, const OstrelFrameEntry* b);
