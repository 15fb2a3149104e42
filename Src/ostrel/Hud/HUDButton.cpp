/*
 * A window drives these buttons: mouse calls set the hovered and pressed numbers, update turns
 * hover into a scale, and draw reads both. The base's input and drawing do nothing and its hit
 * tests answer false, so a subclass supplies the behaviour. The layout button looks up its layers
 * once, in its constructor, and keeps either both pictures or neither. Drawing and hit testing
 * take their picture from the same helper, so the area that reacts belongs to the picture shown.
 */
#include "Src/ostrel/Hud/HUDButton.h"

#include "Core/Base/Log.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/Path.h"
#include "Core/Render/Graphics.h"
#include "Src/ostrel/Content/LayoutEntries.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Hud/HUDWindow.h"
#include "Src/ostrel/Hud/HudContext.h"

#include <algorithm>

namespace
{

constexpr float kHoveredScale = 0.9f;
constexpr float kShrinkPerSecond = 0.5f;
constexpr float kGrowPerSecond = 1.0f;

// An entry at the place's rectangle with the picture of the skin layer.
std::unique_ptr<OstrelFrameEntry> makeSkinEntry(file::ImageContainer* layout,
                                                const base::ImageInfo& place,
                                                const std::wstring& skinLayer)
{
    // Null here stands for a missing skin layer, and isComplete later reads it as such.
    if (findPsdLayer(layout, skinLayer) == nullptr)
    {
        return nullptr;
    }
    auto entry = std::make_unique<OstrelFrameEntry>();
    entry->mRect = place.mRect;
    entry->mImage = loadLayerImage(layout, skinLayer);
    entry->mOwnsImage = true;
    entry->mName = file::GetNameWithoutExtension(skinLayer);
    return entry;
}

} // namespace

HUDButton::HUDButton(const HudContext* context) : mContext(context)
{
    mFont = boardFont(context, kFontMain32Regular);
}

HUDButton::~HUDButton() = default;

void HUDButton::draw(render::Graphics*) {}

void HUDButton::update(float dt)
{
    mElapsed += dt;
}

bool HUDButton::canActivateAt(int, int)
{
    return false;
}

bool HUDButton::hitTest(int, int)
{
    return false;
}

void HUDButton::onMouseDown(int, int) {}

void HUDButton::onMouseUp(int, int) {}

void HUDButton::onMouseMove(int, int) {}

void HUDButton::animateHover(float dt)
{
    if (mHovered != 0)
    {
        // With dt 0.1 the scale goes from 1 to 0.95, and it rests at 0.9 after 0.2 seconds;
        // growing back takes 0.1. The limits stop a long frame from overshooting either end.
        mHoverScale = std::max(mHoverScale - dt * kShrinkPerSecond, kHoveredScale);
    }
    else
    {
        mHoverScale = std::min(mHoverScale + dt * kGrowPerSecond, 1.0f);
    }
}

HUDButtonOver::HUDButtonOver(const HudContext* context, file::ImageContainer* layout,
                             const std::wstring& group)
    : HUDButton(context)
{
    mHoverScale = 1.0f;
    mShiftX = 0.0f;
    mShown = true;
    mHovered = 0;
    mName = buttonClickName(group);
    const std::wstring prefix = buttonSkinPrefix(group);
    const std::wstring folder = L"button/" + group + L"/";

    // The label is optional: without it mHasLabel stays false and draw skips the text even when
    // mLabel is set.
    if (const base::ImageInfo* label = findPsdLayer(layout, folder + L"label"))
    {
        mHasLabel = true;
        mLabelRect = label->mRect;
    }
    const base::ImageInfo* place = findPsdLayer(layout, folder + L"pos");
    if (place != nullptr)
    {
        // Both pictures take the rectangle of "pos", not of their own layers, so pressing does not
        // move the hit box. With the prefix "big" they come from "button/big_normal" and
        // "button/big_over".
        mNormal = makeSkinEntry(layout, *place, L"button/" + prefix + L"_normal");
        mOver = makeSkinEntry(layout, *place, L"button/" + prefix + L"_over");
    }
    if (!isComplete())
    {
        PV_LOG(L"The button group %s lacks its pos, %s_normal or %s_over layer; it is not "
               L"shown\n") %
            group % prefix % prefix;
        // One of the two may have been made. Dropping both keeps current null in either state, so
        // the button cannot appear or vanish with a press.
        mNormal.reset();
        mOver.reset();
    }
}

HUDButtonOver::~HUDButtonOver() = default;

const OstrelFrameEntry* HUDButtonOver::current() const
{
    return mPressed != 0 ? mOver.get() : mNormal.get();
}

bool HUDButtonOver::hitTest(int x, int y)
{
    const OstrelFrameEntry* entry = current();
    if (!mShown || entry == nullptr)
    {
        return false;
    }
    const math::Rect<float>& rect = entry->mRect;
    const float px = float(x);
    const float py = float(y);
    // A rectangle at x 100, 50 wide, with a shift of 10 is hit from 110 to 160. The hover scale is
    // left out, so the shrinking picture cannot slip from under the pointer and make the hover
    // flicker.
    return rect.x + mShiftX <= px && px <= rect.x + rect.width + mShiftX && rect.y <= py &&
           py <= rect.y + rect.height;
}

void HUDButtonOver::onMouseDown(int x, int y)
{
    mPressed = hitTest(x, y) ? 1 : 0;
}

void HUDButtonOver::onMouseUp(int, int)
{
    // The point is ignored, so a release outside the button also lets it go.
    mPressed = 0;
}

void HUDButtonOver::onMouseMove(int x, int y)
{
    mHovered = hitTest(x, y) ? 1 : 0;
}

void HUDButtonOver::update(float dt)
{
    mElapsed += dt;
    animateHover(dt);
}

void HUDButtonOver::draw(render::Graphics* graphics)
{
    const OstrelFrameEntry* entry = current();
    if (!mShown || entry == nullptr)
    {
        return;
    }
    if (entry->mImage != nullptr)
    {
        const math::Rect<float>& rect = entry->mRect;
        math::Transform2D transform;
        // The picture is anchored at its centre and scaled before it is moved, so it shrinks in
        // place.
        transform.Scale(mHoverScale, mHoverScale);
        transform.Translate(rect.x + rect.width * 0.5f + mShiftX, rect.y + rect.height * 0.5f);
        graphics->DrawImage(entry->mImage)
            .Anchor(render::kAnchorCentre, render::kAnchorCentre)
            .Transform(transform);
    }
    graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    if (mFont != nullptr)
    {
        graphics->mFont = mFont;
    }
    if (mHasLabel && !mLabel.empty())
    {
        math::Transform2D transform;
        transform.Scale(mHoverScale, mHoverScale);
        // The label has its own rectangle but shares the scale and shift, so it moves with the
        // picture.
        transform.Translate(mLabelRect.x + mLabelRect.width * 0.5f + mShiftX,
                            mLabelRect.y + mLabelRect.height * 0.5f);
        graphics->DrawText(mLabel)
            .Align(render::kAlignCentre, render::kAlignCentre)
            .Transform(transform);
    }
}
