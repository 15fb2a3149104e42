#pragma once

#include "Core/Base/MathTypes.h"

#include <memory>
#include <string>

namespace file
{
class ImageContainer;
}

namespace layer
{
class ImageLayer;
class Layer;
class TextLayer;
} // namespace layer

namespace render
{
class Font;
class Image;
} // namespace render

struct HudContext;

// Small pieces the progress screens build their layer trees from.

// The localised text of the key.
std::wstring localised(const std::wstring& key);
// The episode's title: "episodeHardcore<i>" in hardcore mode, else
// "episode<i>", the episode counted from 0.
std::wstring episodeTitle(int episode, int mode);

// A text layer in the board's font of that path (none when the board lacks
// it), wrapped at width and centred both ways on its position.
std::unique_ptr<layer::TextLayer> makeCentredText(const HudContext* context,
                                                  const std::wstring& font,
                                                  const std::wstring& text, float width);
// Gives the text layer the board's font of that path.
void setLayerFont(layer::TextLayer& text, const HudContext* context, const std::wstring& font);

// An image layer showing a new picture of the layout layer (owned) at (0, 0);
// without a picture when the layout lacks the layer.
std::unique_ptr<layer::ImageLayer> makeImageLayer(file::ImageContainer* layout,
                                                  const std::wstring& name);
// The size of the layer's picture; zero without one.
math::Point3 imageSize(const layer::ImageLayer& image);
// The layout layer's rectangle; empty when the layout lacks it.
math::Rect<float> layerRect(file::ImageContainer* layout, const std::wstring& name);
// The "new" badge: the picture "plate/new" with the localised
// "episodeSelectNew" centred on it (in main_42_3, at least 80 wide) as its
// child.
struct NewBadge
{
    std::unique_ptr<layer::ImageLayer> mImage;
    std::unique_ptr<layer::TextLayer> mText;
};
NewBadge makeNewBadge(const HudContext* context, file::ImageContainer* layout);

// Takes the layer out of the board's root layer when it hangs there.
void detachLayer(layer::Layer* layer);
