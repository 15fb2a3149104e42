/*
 * Turns a vertical drag into a position between 0 and 1. press() takes hold of the slider, move()
 * follows the pointer until release(), and moves without a hold are ignored. The position and the
 * slider's height describe the same thing, so code that writes mPosition directly must call
 * syncSlider() afterwards.
 */
#include "Src/ostrel/Screens/HUDScrollBar.h"

#include "Core/Layer/ImageLayer.h"
#include "Core/Render/Image.h"
#include "Src/ostrel/Content/LayoutEntries.h"

#include <algorithm>

HUDScrollBar::HUDScrollBar(file::ImageContainer* layout, layer::Layer* parent)
{
    mRoot = std::make_unique<layer::Layer>();
    mBar = std::make_unique<layer::ImageLayer>();
    mSlider = std::make_unique<layer::ImageLayer>();
    placeImageLayer(mBar.get(), layout, L"scroll/bar", {0.0f, 0.0f, 0.0f});
    placeImageLayer(mSlider.get(), layout, L"scroll/slider_in", {0.0f, 0.0f, 0.0f});
    mRoot->AddChild(mBar.get());
    mRoot->AddChild(mSlider.get());
    if (parent != nullptr)
    {
        parent->AddChild(mRoot.get());
    }
}

// The root leaves the board's root layer as it goes.
HUDScrollBar::~HUDScrollBar() = default;

bool HUDScrollBar::press(int x, int y)
{
    const render::Image* image = mSlider->GetImage();
    if (!mEnabled || image == nullptr)
    {
        return false;
    }
    const float px = float(x);
    const float py = float(y);
    const bool hit = mSlider->mX < px && px < mSlider->mX + image->GetWidth() &&
                     mSlider->mY < py && py < mSlider->mY + image->GetHeight();
    if (hit)
    {
        mDrag = 0;
    }
    return hit;
}

void HUDScrollBar::move(int, int y)
{
    if (mDrag != 0)
    {
        return;
    }
    // The slider's top edge goes to the pointer's height, kept within the track: y = 349 gives
    // (349 - 228) / 242 = 0.5, and y = 600 is held at 470 and gives 1.
    const float height = std::clamp(float(y), kTop, kBottom);
    mPosition = (height - kTop) / (kBottom - kTop);
    mSlider->SetY(height);
}

void HUDScrollBar::release()
{
    mDrag = -1;
}

void HUDScrollBar::reset()
{
    mSlider->SetY(kTop);
    mPosition = 0.0f;
}

void HUDScrollBar::syncSlider()
{
    mSlider->SetY(mPosition * (kBottom - kTop) + kTop);
}

void HUDScrollBar::setEnabled(bool enabled)
{
    mEnabled = enabled;
    mRoot->mVisible = enabled;
}
