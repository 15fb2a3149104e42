#pragma once

#include "Core/Layer/Layer.h"

#include <memory>
#include <string>

namespace layer
{
class ImageLayer;
class TextLayer;
} // namespace layer

class OstrelFrameEntry;
struct HudContext;

// A button in the layer tree: a lower and an upper picture centred on the
// button's origin with a centred label over both. It has its own hit test,
// a hovered flag and a hover pulse of its scale, but no click action: a
// subclass fills in onMouseUp. Its owner forwards pointer moves, releases
// and frame times to it.
class HUDLayerButton : public layer::Layer
{
public:
    static constexpr float kLabelWrap = 400.0f;

    // Takes over the pictures of the two entries (their owns-image flags are
    // cleared) and deletes them with its layers. The label is drawn in the
    // board's main_42_3, wrapped at 400 and centred.
    HUDLayerButton(const HudContext* context, OstrelFrameEntry* first, OstrelFrameEntry* second,
                   const std::wstring& label);
    ~HUDLayerButton() override;

    // The click; nothing here. A subclass tests hitTest itself.
    virtual void onMouseUp(int x, int y);

    // The point, in the parent's space, lies strictly inside the first
    // picture at its unscaled size; never while the button is hidden.
    bool hitTest(int x, int y) const;
    // Hovered := hitTest; returns it.
    bool updateHover(int x, int y);
    // Down to 0.9 at 1 per second while hovered, back to 1 at 0.5 per second.
    void animateHover(float dt);

    bool isHovered() const { return mHovered; }
    float getHoverScale() const { return mHoverScale; }

    std::unique_ptr<layer::ImageLayer> mLower;
    std::unique_ptr<layer::ImageLayer> mUpper;
    std::unique_ptr<layer::TextLayer> mLabel;

private:
    float mHoverScale = 1.0f;
    bool mHovered = false;
};
