/*
 * Builds a button from three child layers and animates it by scaling the parent, so pictures and
 * label shrink together. The constructor hands the entries' pictures to the image layers, and the
 * destructor unhooks those layers before they are freed. The hit test ignores the scale, so the
 * hover pulse cannot change its own cause.
 */
#include "Src/ostrel/Hud/HUDLayerButton.h"

#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/Image.h"
#include "Src/ostrel/Content/LayoutEntries.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Hud/HudContext.h"

#include <algorithm>

namespace
{

// An image layer centred on the origin that owns the entry's picture.
std::unique_ptr<layer::ImageLayer> takePicture(OstrelFrameEntry* entry, bool owns)
{
    auto imageLayer = std::make_unique<layer::ImageLayer>();
    // A missing entry still gives a layer, so mLower and mUpper are never null; hitTest checks for
    // the absent picture instead.
    if (entry != nullptr)
    {
        imageLayer->SetImage(entry->mImage, owns && entry->mImage != nullptr);
        // Cleared even when this layer does not own the picture, because a shared one already
        // belongs to the lower layer.
        entry->mOwnsImage = false;
        // An entry of 80 by 40 is placed at (-40, -20), which puts its centre on the origin.
        imageLayer->SetPosition(-entry->mRect.width * 0.5f, -entry->mRect.height * 0.5f, 0.0f);
    }
    return imageLayer;
}

} // namespace

HUDLayerButton::HUDLayerButton(const HudContext* context, OstrelFrameEntry* first,
                               OstrelFrameEntry* second, const std::wstring& label)
{
    mLower = takePicture(first, true);
    // One picture given twice is deleted once.
    const bool shared = first != nullptr && second != nullptr && first->mImage == second->mImage;
    mUpper = takePicture(second, !shared);
    mLabel = std::make_unique<layer::TextLayer>(
        resource::ResourceHandle<render::Font>(boardFont(context, kFontMain42Condensed), nullptr),
        label, kLabelWrap, 0.0f, render::kLineCentre, true);
    mLabel->SetPosition(0.0f, 0.0f, 0.0f);
    mLabel->mHorizontalAlignment = render::kAlignCentre;
    mLabel->mVerticalAlignment = render::kAlignCentre;
    mLabel->mLocalBoxValid = false;
    AddChild(mLower.get());
    AddChild(mUpper.get());
    AddChild(mLabel.get());
    mHoverScale = 1.0f;
}

HUDLayerButton::~HUDLayerButton()
{
    // The members own these layers while the tree only points to them. Members die before the base
    // class does, so without this the base would be left with pointers to freed children.
    detachFromParent(mLower.get());
    detachFromParent(mUpper.get());
    detachFromParent(mLabel.get());
}

void HUDLayerButton::onMouseUp(int, int) {}

bool HUDLayerButton::hitTest(int x, int y) const
{
    const render::Image* image = mLower->GetImage();
    if (!mVisible || image == nullptr)
    {
        return false;
    }
    const float left = mX + mLower->mX;
    const float top = mY + mLower->mY;
    const float px = float(x);
    const float py = float(y);
    // With the button at x 200 and the lower layer at -40, a picture 80 wide is hit between 160
    // and 240, both edges excluded.
    return left < px && px < left + image->GetWidth() && top < py && py < top + image->GetHeight();
}

bool HUDLayerButton::updateHover(int x, int y)
{
    mHovered = hitTest(x, y);
    return mHovered;
}

void HUDLayerButton::animateHover(float dt)
{
    if (mHovered)
    {
        mHoverScale = std::max(mHoverScale - dt, 0.9f);
    }
    else
    {
        mHoverScale = std::min(mHoverScale + 0.5f * dt, 1.0f);
    }
    // SetScale writes only a change beyond 0.0002, marking the layer moved.
    SetScale(mHoverScale, mHoverScale, mHoverScale);
}
