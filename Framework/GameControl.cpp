/*
 * Builds controls out of image layers taken from a layout and owns those layers. The helper is set
 * up by Init or OpenLayout, turns a name into a layer with CreateImageLayer, and through Attach
 * records it for deletion and puts it into the layer tree. The control keeps one optional layer
 * per state outside that record and deletes these itself. Its order of calls is CreateStateLayer
 * for the states, which collects their common rectangle, then one AttachStateLayers, which centres
 * them on it.
 */
#include "Framework/GameControl.h"

#include "Core/Base/Log.h"
#include "Core/Base/MathUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Widget/Widget.h"
#include "Core/Widget/WidgetHitTestListener.h"
#include "Framework/ImageLayerSource.h"

#include <algorithm>

namespace gui
{

// ---------------------------------------------------------------------------
// GameControlHelper

GameControlHelper::~GameControlHelper()
{
    for (layer::Layer* created : mCreatedLayers)
    {
        delete created; // leaves its parent
    }
    mCreatedLayers.clear();
    if (mOwnsLayout)
    {
        delete mLayout;
    }
}

PvResultEnum GameControlHelper::Init(file::ImageContainer* layout, widget::Widget* widget,
                                     layer::HitTestListener* listener, layer::Layer* parent,
                                     bool ownsLayout)
{
    // On a second call the same layout is kept and only the ownership flag changes; a different
    // one replaces the old, which is deleted if it was owned.
    if (mOwnsLayout && mLayout != layout)
    {
        delete mLayout;
    }
    mLayout = layout;
    mOwnsLayout = ownsLayout;
    mWidget = widget;
    mHitTestListener = listener;
    // Can end up null; a layer attached without a parent of its own is then owned but in no tree.
    mParentLayer = parent != nullptr ? parent : (widget != nullptr ? widget->GetLayer() : nullptr);
    return PV_OK;
}

PvResultEnum GameControlHelper::OpenLayout(const std::wstring& path, widget::Widget* widget,
                                           layer::HitTestListener* listener, layer::Layer* parent,
                                           bool ownsLayout)
{
    file::ImageContainer* layout = file::FileManager::Instance()->OpenImageContainer(path);
    // A missing layout leaves the helper set up as it was before.
    if (layout == nullptr)
    {
        PV_LOG(L"Layout %s not found\n") % path;
        return PV_FAIL;
    }
    return Init(layout, widget, listener, parent, ownsLayout);
}

PvResultEnum GameControlHelper::CreateImageLayer(const std::wstring& name, math::Rect<float>* rect,
                                                 layer::ImageLayer** layer)
{
    *layer = nullptr;
    framework::ImageLayerSource* source = framework::ImageLayerSource::GetCurrent();
    if (source == nullptr || mLayout == nullptr)
    {
        PV_LOG(L"Layer %s: no layout or no image source\n") % name;
        return PV_FAIL;
    }
    base::ImageInfo info;
    if (PvResultEnum result = source->CreateImageLayer(name, mLayout, layer, true, &info);
        result != PV_OK)
    {
        return result;
    }
    (*layer)->mListener = mHitTestListener;
    if (rect != nullptr)
    {
        *rect = info.mRect;
    }
    return PV_OK;
}

PvResultEnum GameControlHelper::Attach(layer::Layer* layer, int inputMode, layer::Layer* parent,
                                       bool below)
{
    if (layer == nullptr)
    {
        return PV_FAIL;
    }
    if (inputMode == kInputNone)
    {
        layer->mHitTestable = false;
    }
    else if (inputMode == kInputTrap)
    {
        layer->mListener = GetTrapHitTestListener();
    }
    // The destructor deletes each entry, so a layer attached twice must be listed once. From here
    // on the helper owns the layer.
    if (std::find(mCreatedLayers.begin(), mCreatedLayers.end(), layer) == mCreatedLayers.end())
    {
        mCreatedLayers.push_back(layer);
    }
    layer::Layer* target = parent != nullptr ? parent : mParentLayer;
    if (target != nullptr)
    {
        if (below)
        {
            target->InsertChild(layer, 0);
        }
        else
        {
            target->AddChild(layer);
        }
    }
    return PV_OK;
}

PvResultEnum GameControlHelper::AttachLayer(layer::Layer* layer, int inputMode,
                                            layer::Layer* parent)
{
    return Attach(layer, inputMode, parent, false);
}

PvResultEnum GameControlHelper::AttachLayerBelow(layer::Layer* layer, int inputMode,
                                                 layer::Layer* parent)
{
    return Attach(layer, inputMode, parent, true);
}

PvResultEnum GameControlHelper::Add(const std::wstring& name, int inputMode, layer::Layer* parent,
                                    layer::ImageLayer** out, bool below)
{
    layer::ImageLayer* layer = nullptr;
    if (PvResultEnum result = CreateImageLayer(name, nullptr, &layer); result != PV_OK)
    {
        return result;
    }
    if (mParentLayer != nullptr)
    {
        // Layout coordinates become relative to the parent: a layer at x 300 under a parent at 250
        // gets x 50.
        layer->SetPosition(layer->mX - mParentLayer->mX, layer->mY - mParentLayer->mY,
                           layer->mZ - mParentLayer->mZ);
    }
    Attach(layer, inputMode, parent, below);
    if (out != nullptr)
    {
        *out = layer;
    }
    return PV_OK;
}

PvResultEnum GameControlHelper::AddImageLayer(const std::wstring& name, int inputMode,
                                              layer::Layer* parent, layer::ImageLayer** out)
{
    return Add(name, inputMode, parent, out, false);
}

PvResultEnum GameControlHelper::AddImageLayerBelow(const std::wstring& name, int inputMode,
                                                   layer::Layer* parent, layer::ImageLayer** out)
{
    return Add(name, inputMode, parent, out, true);
}

widget::TrapHitTestListener* GameControlHelper::GetTrapHitTestListener()
{
    if (mTrapListener == nullptr)
    {
        // Made on first use for the widget known then, and shared by the layers that trap input.
        mTrapListener = std::make_unique<widget::TrapHitTestListener>(mWidget);
    }
    return mTrapListener.get();
}

// ---------------------------------------------------------------------------
// GameControl

GameControl::GameControl(int stateCount) : mStateLayers(size_t(std::max(stateCount, 0)), nullptr) {}

GameControl::~GameControl()
{
    for (layer::ImageLayer*& state : mStateLayers)
    {
        delete state; // leaves its parent
        state = nullptr;
    }
}

layer::ImageLayer* GameControl::GetStateLayer(int index) const
{
    return index >= 0 && index < int(mStateLayers.size()) ? mStateLayers[size_t(index)] : nullptr;
}

PvResultEnum GameControl::CreateStateLayer(int index, const std::wstring& name,
                                           layer::ImageLayer** out)
{
    // An empty name means the state has no picture; its slot and out stay as they are.
    if (name.empty())
    {
        return PV_OK;
    }
    if (index < 0 || index >= int(mStateLayers.size()))
    {
        PV_LOG(L"Control state %d out of range for %s\n") % index % name;
        return PV_FAIL;
    }
    math::Rect<float> rect;
    layer::ImageLayer* layer = nullptr;
    if (PvResultEnum result = CreateImageLayer(name, &rect, &layer); result != PV_OK)
    {
        return result;
    }
    // Only now, with the new layer loaded, is the old one given up, so a failed load keeps the
    // previous picture.
    delete mStateLayers[size_t(index)];
    mStateLayers[size_t(index)] = layer;
    const math::Rect<int> own = {int(rect.x), int(rect.y), int(rect.width), int(rect.height)};
    // The first rectangle is taken as it is, since a union with the unset one could pull in the
    // origin. After that (10, 10, 50, 20) and (40, 5, 40, 40) join to (10, 5, 70, 40).
    mRect = mRectValid ? mRect.Union(own) : own;
    mRectValid = true;
    if (out != nullptr)
    {
        *out = layer;
    }
    return PV_OK;
}

void GameControl::AttachStateLayers()
{
    // For a rectangle of (10, 5, 70, 40) the control moves to (45, 25) and a state layer at (40,
    // 5) gets (-5, -20), which keeps its place in the layout. Floor gives whole units for odd
    // sizes: a width of 71 also gives 45. A second call would shift the layers again.
    const float centreX = math::Floor(float(mRect.x) + float(mRect.width) * 0.5f);
    const float centreY = math::Floor(float(mRect.y) + float(mRect.height) * 0.5f);
    SetPosition(centreX, centreY, 0.0f);
    for (layer::ImageLayer* state : mStateLayers)
    {
        if (state != nullptr)
        {
            state->SetPosition(state->mX - centreX, state->mY - centreY, state->mZ);
            AddChild(state);
        }
    }
}

} // namespace gui
