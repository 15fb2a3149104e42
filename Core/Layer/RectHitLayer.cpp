/*
 * Builds the local box from two opposite corners of the rectangle.
 */
#include "Core/Layer/RectHitLayer.h"

namespace layer
{

void RectHitLayer::UpdateLocalBox()
{
    mLocalBox.Reset();
    mLocalBox.Extend({mRect.x, mRect.y, 0.0f});
    mLocalBox.Extend({mRect.x + mRect.width, mRect.y + mRect.height, 0.0f});
}

} // namespace layer
