#pragma once

#include "Core/Layer/Layer.h"

namespace layer
{

// An invisible rectangle that takes hits everywhere inside it: the hit area
// and root layer of every frame.
class RectHitLayer : public Layer
{
public:
    RectHitLayer() { mHasContent = true; }

    void UpdateLocalBox() override;
    bool HitTestPoint(const math::Point3& point) override { return true; }

    // x, y, width, height in local space. Clear mLocalBoxValid after a change.
    math::Rect<float> mRect;
};

} // namespace layer
