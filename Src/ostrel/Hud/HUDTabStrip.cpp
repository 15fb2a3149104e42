/*
 * Hangs labelled tabs on the board's root layer and switches the selection between them. The strip
 * passes pointer moves and time on to its tabs, while a click goes through each tab's hitTest into
 * the strip's select, which reorders the layers and then sets the state of the tabs. Hover and
 * scale are only recorded at first: they reach the layers in update, so update has to run before a
 * hover or the larger size shows.
 */
#include "Src/ostrel/Hud/HUDTabStrip.h"

#include "Core/Base/Log.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/Image.h"
#include "Src/ostrel/Content/LayoutEntries.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Ports/BoardPort.h"

#include <algorithm>

namespace
{

const wchar_t* const kActiveLayer = L"tabs/up_button_ac";
const wchar_t* const kInactiveLayer = L"tabs/up_button_in";
constexpr float kLabelWidth = 211.0f;

// Never null: a name the layout lacks gives a layer that was not placed, so callers can use the
// result unchecked.
std::unique_ptr<layer::ImageLayer> makeImageLayer(file::ImageContainer* layout,
                                                  const std::wstring& name)
{
    auto imageLayer = std::make_unique<layer::ImageLayer>();
    // Placed at (0, 0): the layer's own corner is the origin.
    if (const base::ImageInfo* info = findPsdLayer(layout, name))
    {
        placeImageLayer(imageLayer.get(), layout, name, {info->mRect.x, info->mRect.y, 0.0f});
    }
    return imageLayer;
}

// A layer without a picture measures 0 by 0, which leaves its tab no hit area.
math::Point3 imageSize(const layer::ImageLayer& imageLayer)
{
    const render::Image* image = imageLayer.GetImage();
    return image != nullptr ? math::Point3{image->GetWidth(), image->GetHeight(), 0.0f}
                            : math::Point3{0.0f, 0.0f, 0.0f};
}

} // namespace

HUDTab::HUDTab(const HudContext* context, file::ImageContainer* layout, const std::wstring& name)
    : mContext(context)
{
    mRoot = std::make_unique<layer::Layer>();
    mInner = std::make_unique<layer::Layer>();
    mActive = makeImageLayer(layout, kActiveLayer);
    mInactive = makeImageLayer(layout, kInactiveLayer);

    mLabel = std::make_unique<layer::TextLayer>(
        resource::ResourceHandle<render::Font>(boardFont(context, kFontMain42Regular), nullptr),
        LocalStrings::Instance()->get(name), kLabelWidth, 0.0f, render::kLineCentre, true);
    mLabel->mHorizontalAlignment = render::kAlignCentre;
    mLabel->mVerticalAlignment = render::kAlignCentre;
    const math::Point3 active = imageSize(*mActive);
    // Centres the label on the active picture, e.g. at (100, 30) for one of 200 by 60.
    mLabel->SetPosition(active.x * 0.5f, active.y * 0.5f, 0.0f);
    mLabel->SnapToPixel();

    mInner->AddChild(mInactive.get());
    mInner->AddChild(mActive.get());
    mInner->AddChild(mLabel.get());
    const math::Point3 inactive = imageSize(*mInactive);
    // Puts the bottom centre of the inactive picture on the root's origin, so the root's position
    // is the anchor and scaling the root grows the tab upwards and to both sides. A picture of 200
    // by 60 moves the inner layer to (-100, -60).
    mInner->SetPosition(-inactive.x * 0.5f, -inactive.y, 0.0f);
    mRoot->AddChild(mInner.get());
}

// Each layer leaves its parent as it goes.
HUDTab::~HUDTab() = default;

void HUDTab::select()
{
    mLabel->mFont =
        resource::ResourceHandle<render::Font>(boardFont(mContext, kFontMain42Regular), nullptr);
    // The font is replaced directly in the label, so the box measured with the old one is marked
    // invalid.
    mLabel->mLocalBoxValid = false;
    mScale = kSelectedScale;
    mSelected = true;
    mInactive->mVisible = false;
    mActive->mVisible = true;
}

void HUDTab::deselect()
{
    mLabel->mFont =
        resource::ResourceHandle<render::Font>(boardFont(mContext, kFontMain42Bold), nullptr);
    mLabel->mLocalBoxValid = false;
    // mScale is left alone here; with the hover cleared, the next update takes it from 1.2
    // straight to 1, as min(1.2 + dt, 1) is 1.
    mHovered = false;
    mSelected = false;
    mInactive->mVisible = true;
    mActive->mVisible = false;
}

bool HUDTab::hitTest(int x, int y) const
{
    if (!mEnabled)
    {
        return false;
    }
    // The box has the unscaled size of the picture, so neither the pulse nor the selection changes
    // it.
    const math::Point3 size = imageSize(*mActive);
    const float px = float(x);
    const float py = float(y);
    return mRoot->mX - size.x * 0.5f < px && px < mRoot->mX + size.x * 0.5f &&
           mRoot->mY - size.y < py && py < mRoot->mY;
}

void HUDTab::onMouseMove(int x, int y)
{
    if (!mSelected)
    {
        mHovered = hitTest(x, y);
    }
}

void HUDTab::update(float dt)
{
    if (!mSelected)
    {
        mActive->mVisible = mHovered;
        mInactive->mVisible = !mHovered;
        // Clamped at both ends: from 1 the hover takes 0.2 seconds to reach 0.9, and the way back
        // takes 0.1.
        mScale = mHovered ? std::max(mScale - 0.5f * dt, 0.9f) : std::min(mScale + dt, 1.0f);
    }
    mRoot->SetScale(mScale, mScale, 1.0f);
}

HUDTabStrip::HUDTabStrip(const HudContext* context, file::ImageContainer* layout,
                         const std::vector<std::wstring>& names, const std::vector<bool>& enabled)
{
    mRoot = std::make_unique<layer::Layer>();
    if (context != nullptr && context->mBoard != nullptr)
    {
        context->mBoard->getRootLayer()->AddChild(mRoot.get());
    }
    const base::ImageInfo* anchor = findPsdLayer(layout, kActiveLayer);
    if (anchor == nullptr)
    {
        PV_LOG(L"The layout has no %s: its tab strip stays empty\n") % kActiveLayer;
        return;
    }
    const float bottom = anchor->mRect.y + anchor->mRect.height;
    float x = kFirstX;
    for (size_t i = 0; i < names.size(); ++i)
    {
        auto tab = std::make_unique<HUDTab>(context, layout, names[i]);
        tab->mEnabled = i < enabled.size() && enabled[i];
        tab->mRoot->SetPosition(x, bottom, 0.0f);
        // A disabled tab takes no room and is not shown.
        tab->mRoot->mVisible = tab->mEnabled;
        mRoot->AddChild(tab->mRoot.get());
        if (tab->mEnabled)
        {
            x += kSpacing;
        }
        // Disabled tabs are stored too, which keeps tab indexes equal to those of names. With the
        // second of three disabled, the enabled ones stand at 336 and 526.
        mTabs.push_back(std::move(tab));
    }
    const auto first = std::find_if(mTabs.begin(), mTabs.end(),
                                    [](const auto& tab) { return tab->mEnabled; });
    if (first != mTabs.end())
    {
        select(int(first - mTabs.begin()));
    }
}

HUDTabStrip::~HUDTabStrip()
{
    // mRoot is declared after mTabs and would be destroyed first; clearing here lets the tabs go
    // while the layer they hang on still exists.
    mTabs.clear();
    detachFromParent(mRoot.get());
}

void HUDTabStrip::select(int index)
{
    if (index < 0 || index >= int(mTabs.size()))
    {
        return;
    }
    HUDTab& chosen = *mTabs[size_t(index)];
    // Added again as the last child, which puts the tab in front of its neighbours.
    mRoot->RemoveChild(chosen.mRoot.get());
    mRoot->AddChild(chosen.mRoot.get());
    for (const auto& tab : mTabs)
    {
        if (tab.get() != &chosen)
        {
            tab->deselect();
        }
    }
    chosen.select();
}

void HUDTabStrip::update(float dt)
{
    for (const auto& tab : mTabs)
    {
        tab->update(dt);
    }
}

void HUDTabStrip::onMouseMove(int x, int y)
{
    for (const auto& tab : mTabs)
    {
        tab->onMouseMove(x, y);
    }
}

int HUDTabStrip::click(int x, int y)
{
    for (size_t i = 0; i < mTabs.size(); ++i)
    {
        // hitTest refuses disabled tabs, so a click never selects one.
        if (mTabs[i]->hitTest(x, y))
        {
            select(int(i));
            return int(i);
        }
    }
    return -1;
}

int HUDTabStrip::getSelected() const
{
    for (size_t i = 0; i < mTabs.size(); ++i)
    {
        if (mTabs[i]->mSelected)
        {
            return int(i);
        }
    }
    return -1;
}
