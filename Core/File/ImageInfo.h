#pragma once

#include "Core/Base/MathTypes.h"

#include <string>

namespace base
{

// One layer of a layout: where it stands, how opaque it is, and where its
// pixels come from.
class ImageInfo
{
public:
    virtual ~ImageInfo() = default;

    std::wstring mName; // group names and layer name joined with '/'
    int mOpacity = 255;
    int mIndex = 0;
    bool mIsImage = true;    // false for layers that only mark a box or a point
    bool mRawPixels = false; // pixels come from a PSD document as 0xAARRGGBB
    bool mInAtlas = false;
    std::wstring mAtlasTexture;
    float mAtlasOffset[2] = {0.0f, 0.0f}; // u, v in the atlas texture
    float mAtlasSize[2] = {1.0f, 1.0f};
    float mScale = 1.0f;     // the image scale in force when the layer was read
    math::Rect<float> mRect; // layout pixels times mScale
};

} // namespace base
