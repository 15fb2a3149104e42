/*
 * Helpers that turn layout entries, board fonts and localised strings into text and image layers.
 * The make functions return owning pointers, and makeNewBadge combines the others into a small
 * two-layer tree. A missing picture is carried through as an empty layer of size zero, so callers
 * need no separate branch for it.
 */
#include "Src/ostrel/Screens/ScreenLayers.h"

#include <algorithm>

#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/Image.h"
#include "Core/Render/TextFormat.h"
#include "Src/ostrel/Content/LayoutEntries.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Progress/GameMode.h"

std::wstring localised(const std::wstring& key)
{
    return LocalStrings::Instance()->get(key);
}

std::wstring episodeTitle(int episode, int mode)
{
    const wchar_t* const prefix = mode == kHardcoreMode ? L"episodeHardcore" : L"episode";
    return localised(prefix + std::to_wstring(episode));
}

std::unique_ptr<layer::TextLayer> makeCentredText(const HudContext* context,
                                                  const std::wstring& font,
                                                  const std::wstring& text, float width)
{
    auto layer = std::make_unique<layer::TextLayer>(
        resource::ResourceHandle<render::Font>(boardFont(context, font), nullptr), text, width,
        0.0f, render::kLineCentre, true);
    layer->mHorizontalAlignment = render::kAlignCentre;
    layer->mVerticalAlignment = render::kAlignCentre;
    return layer;
}

// The local box was measured with the old font, so it is marked invalid along with the change;
// without that the layer could keep its former extent.
void setLayerFont(layer::TextLayer& text, const HudContext* context, const std::wstring& font)
{
    text.mFont = resource::ResourceHandle<render::Font>(boardFont(context, font), nullptr);
    text.mLocalBoxValid = false;
}

// The layer itself is never null, even when no picture is found, so the result can be dereferenced
// and passed to imageSize unchecked.
std::unique_ptr<layer::ImageLayer> makeImageLayer(file::ImageContainer* layout,
                                                  const std::wstring& name)
{
    auto image = std::make_unique<layer::ImageLayer>();
    if (render::Image* picture = loadLayerImage(layout, name))
    {
        image->SetImage(picture, true);
        image->mLocalBoxValid = false;
    }
    return image;
}

math::Point3 imageSize(const layer::ImageLayer& image)
{
    const render::Image* picture = image.GetImage();
    return picture != nullptr ? math::Point3{picture->GetWidth(), picture->GetHeight(), 0.0f}
                              : math::Point3{0.0f, 0.0f, 0.0f};
}

math::Rect<float> layerRect(file::ImageContainer* layout, const std::wstring& name)
{
    const base::ImageInfo* info = findPsdLayer(layout, name);
    return info != nullptr ? info->mRect : math::Rect<float>{};
}

// The text is centred on the middle of the picture, and its wrap width is the larger of 80 and the
// picture's width. A picture of 120 by 40 gives width 120 at (60, 20); one 50 wide gives width 80
// at x = 25, so the text may reach 15 past either side. Without a picture it is 80 wide at (0, 0).
NewBadge makeNewBadge(const HudContext* context, file::ImageContainer* layout)
{
    constexpr float kLeastTextWidth = 80.0f;
    NewBadge badge;
    badge.mImage = makeImageLayer(layout, L"plate/new");
    const math::Point3 size = imageSize(*badge.mImage);
    badge.mText = makeCentredText(context, kFontMain42Condensed, localised(L"episodeSelectNew"),
                                  std::max(kLeastTextWidth, size.x));
    badge.mText->SetPosition(size.x * 0.5f, size.y * 0.5f, 0.0f);
    // The tree gets a plain pointer while the badge keeps both layers in its unique_ptrs. Moving
    // the badge does not move the layers, so the link holds.
    badge.mImage->AddChild(badge.mText.get());
    return badge;
}

// Works for whichever parent holds the layer; null and parentless layers are left alone.
void detachLayer(layer::Layer* layer)
{
    if (layer != nullptr && layer->GetParent() != nullptr)
    {
        layer->GetParent()->RemoveChild(layer);
    }
}
