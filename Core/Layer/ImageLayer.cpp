/*
 * Draws one image and answers bounds and hit queries from it; without an image the layer draws
 * nothing, has an empty box and is not hit.
 */
#include "Core/Layer/ImageLayer.h"

#include "Core/Layer/LayerDrawScope.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"

#include <cmath>

namespace layer
{

ImageLayer::ImageLayer()
{
    mHasContent = true;
    mLocalBoxValid = false;
}

ImageLayer::~ImageLayer()
{
    if (mOwnsImage)
    {
        delete mImage;
    }
}

void ImageLayer::SetImage(render::Image* image, bool owns)
{
    // Without this return, setting an owned image again would delete it and keep the dangling
    // pointer. The owns argument is ignored in this case.
    if (image == mImage)
    {
        return;
    }
    if (mOwnsImage)
    {
        delete mImage;
    }
    mImage = image;
    mOwnsImage = owns;
}

PvResultEnum ImageLayer::DrawSelf(render::Graphics* graphics)
{
    if (mImage == nullptr || graphics == nullptr)
    {
        return PV_OK;
    }
    LayerDrawScope scope(graphics, *this, mAdditive ? render::kBlendAdditive : render::kBlendAlpha);
    graphics->DrawImage(mImage);
    return PV_OK;
}

void ImageLayer::UpdateLocalBox()
{
    mLocalBox.Reset();
    if (mImage != nullptr)
    {
        mLocalBox.Extend({0.0f, 0.0f, 0.0f});
        mLocalBox.Extend({mImage->GetWidth(), mImage->GetHeight(), 0.0f});
    }
}

bool ImageLayer::HitTestPoint(const math::Point3& point)
{
    if (mImage == nullptr)
    {
        return false;
    }
    // Adding a half before truncating rounds to the nearest pixel: 2.6 becomes 3 and 2.4 becomes
    // 2.
    return mImage->HitTest(std::trunc(point.x + 0.5f), std::trunc(point.y + 0.5f));
}

} // namespace layer
