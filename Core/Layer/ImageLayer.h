#pragma once

#include "Core/Layer/Layer.h"

namespace render
{
class Image;
}

namespace layer
{

// A layer that draws one image with its top left corner at the origin and is
// hit where the image's pixels are opaque.
class ImageLayer : public Layer
{
public:
    ImageLayer();
    // Deletes an owned image.
    ~ImageLayer() override;

    PvResultEnum DrawSelf(render::Graphics* graphics) override;
    // (0, 0) to the image's size.
    void UpdateLocalBox() override;
    // The image's hit mask at the pixel nearest the point.
    bool HitTestPoint(const math::Point3& point) override;

    // Deletes an owned previous image; the same image again changes nothing.
    // The local box is left to the caller (clear mLocalBoxValid).
    void SetImage(render::Image* image, bool owns);
    render::Image* GetImage() const { return mImage; }
    bool OwnsImage() const { return mOwnsImage; }

protected:
    render::Image* mImage = nullptr;
    bool mOwnsImage = false;
};

} // namespace layer
