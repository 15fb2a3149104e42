/*
 * Draws a picture that eases between two sizes as the pointer enters and leaves. onMouseMove only
 * records whether the pointer is inside, update moves the hover scale towards the matching limit,
 * and draw combines that scale with the window scale.
 */
#include "Src/ostrel/Content/OstrelButtonFrame.h"

#include "Core/Render/Graphics.h"
#include "Src/ostrel/Ports/ScreenRectSource.h"

#include <algorithm>

namespace
{

constexpr float kHoveredScale = 0.9f;
constexpr float kShrinkPerSecond = 0.5f;
constexpr float kGrowPerSecond = 1.0f;

} // namespace

OstrelButtonFrame::OstrelButtonFrame(ScreenRectSource* screen) : mScreen(screen) {}

OstrelButtonFrame::~OstrelButtonFrame() = default;

void OstrelButtonFrame::draw(render::Graphics* graphics, float scale)
{
    graphics->SetColor(mColor);
    if (mImage == nullptr)
    {
        return;
    }
    math::Rect<float> screen;
    if (mScreen != nullptr)
    {
        screen = mScreen->getScreenRect();
    }
    const float pivotX = screen.x + screen.width * 0.5f;
    const float pivotY = screen.y + screen.height * 0.5f;
    math::Transform2D transform;
    // The order matters: the hover scale acts while the picture is still centred on the origin,
    // the window scale after it has been moved relative to the pivot. With the pivot at x 400, a
    // button centred at 500 and a scale of 0.5, the centre lands at 450.
    transform.Scale(mHoverScale, mHoverScale);
    transform.Translate(mRect.x + mRect.width * 0.5f - pivotX,
                        mRect.y + mRect.height * 0.5f - pivotY);
    transform.Scale(scale, scale);
    transform.Translate(pivotX, pivotY);
    graphics->DrawImage(mImage)
        .Anchor(render::kAnchorCentre, render::kAnchorCentre)
        .Transform(transform);
}

void OstrelButtonFrame::onMouseMove(int x, int y)
{
    const float px = float(x);
    const float py = float(y);
    mHovered =
        mRect.x < px && px < mRect.x + mRect.width && mRect.y < py && py < mRect.y + mRect.height;
}

void OstrelButtonFrame::update(float dt)
{
    if (mHovered)
    {
        // Shrinking fully takes 0.2 s and growing back 0.1 s; the limits stop a long frame from
        // overshooting.
        mHoverScale = std::max(mHoverScale - dt * kShrinkPerSecond, kHoveredScale);
    }
    else
    {
        mHoverScale = std::min(mHoverScale + dt * kGrowPerSecond, 1.0f);
    }
}
