/*
 * Turns named layers of a layout into pictures, placed image layers and frame entries. The
 * builders look the name up with findPsdLayer first and have loadGameImage make the picture, so a
 * null container behaves like a layout without the layer.
 */
#include "Src/ostrel/Content/LayoutEntries.h"

#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Src/ostrel/Content/GameData.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"

#include <algorithm>

const base::ImageInfo* findPsdLayer(file::ImageContainer* container, const std::wstring& name)
{
    return container != nullptr ? container->FindLayer(name) : nullptr;
}

render::Image* loadLayerImage(file::ImageContainer* container, const std::wstring& name)
{
    if (findPsdLayer(container, name) == nullptr)
    {
        return nullptr;
    }
    return loadGameImage(name, container);
}

// Positions become relative to origin: a layer at (120, 80) with origin (100, 50) is put at (20,
// 30). Both checks come before the load, so no picture is made that nobody would own.
void placeImageLayer(layer::ImageLayer* imageLayer, file::ImageContainer* container,
                     const std::wstring& name, const math::Point3& origin)
{
    const base::ImageInfo* info = findPsdLayer(container, name);
    if (imageLayer == nullptr || info == nullptr)
    {
        return;
    }
    imageLayer->SetImage(loadGameImage(name, container), true);
    // The box was measured for the previous picture and must not be reused for the new one.
    imageLayer->mLocalBoxValid = false;
    // SetX and SetY compare exactly and write only a changed value.
    imageLayer->SetX(info->mRect.x - origin.x);
    imageLayer->SetY(info->mRect.y - origin.y);
}

OstrelFrameEntry* createFrameEntryFromLayer(file::ImageContainer* container,
                                            const std::wstring& name)
{
    // The caller gets a bare pointer and has to delete the entry, which in turn deletes its
    // picture.
    auto* entry = new OstrelFrameEntry;
    entry->mName = name;
    if (const base::ImageInfo* info = findPsdLayer(container, name))
    {
        entry->mRect = info->mRect;
        entry->mLayerIndex = info->mIndex;
        entry->mImage = loadGameImage(name, container);
        entry->mOwnsImage = true;
    }
    return entry;
}

layer::Layer* detachFromParent(layer::Layer* layer)
{
    if (layer != nullptr && layer->GetParent() != nullptr &&
        !layer->GetParent()->GetChildren().empty())
    {
        layer->GetParent()->RemoveChild(layer);
    }
    // The layer is not deleted; a null or parentless one comes back unchanged.
    return layer;
}

math::Point3 framesExtent(const std::vector<OstrelFrameEntry*>& entries)
{
    // Starting at zero gives (0, 0, 0) for an empty list. Entries spanning 10 to 60 and 30 to 50
    // across give a width of 60.
    math::Point3 extent{0.0f, 0.0f, 0.0f};
    for (const OstrelFrameEntry* entry : entries)
    {
        extent.x = std::max(extent.x, entry->mRect.x + entry->mRect.width);
        extent.y = std::max(extent.y, entry->mRect.y + entry->mRect.height);
    }
    return extent;
}

bool compareFrameEntryIndex(const OstrelFrameEntry* a, const OstrelFrameEntry* b)
{
    // The strict comparison makes this usable with std::sort; entries with equal indices count as
    // equivalent, so only a stable sort keeps their order.
    return a->mLayerIndex < b->mLayerIndex;
}
