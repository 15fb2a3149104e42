#pragma once

#include "Core/Base/MathTypes.h"
#include "Core/Base/Result.h"
#include "Core/Layer/Layer.h"

#include <memory>
#include <string>
#include <vector>

namespace file
{
class ImageContainer;
}

namespace layer
{
class HitTestListener;
class ImageLayer;
} // namespace layer

namespace widget
{
class TrapHitTestListener;
class Widget;
} // namespace widget

namespace gui
{

// Binds one widget to one layout: makes image layers from the layout's
// pictures, placed where they sit in the layout, and attaches them with an
// input behaviour. The layers it attached are its own.
class GameControlHelper
{
public:
    // How an attached layer takes input.
    enum InputMode
    {
        kInputNormal = 0, // the binding's hit-test listener
        kInputNone = 1,   // not hit-testable
        kInputTrap = 2,   // swallows input: presses activate the frame, moves clear the hover
    };

    GameControlHelper() = default;
    // Deletes the attached layers (they leave their parents), the trap
    // listener and an owned layout.
    virtual ~GameControlHelper();
    GameControlHelper(const GameControlHelper&) = delete;
    GameControlHelper& operator=(const GameControlHelper&) = delete;

    // Binds to an open layout; the layers go under parent (default: the
    // widget's root layer) with the listener on them.
    PvResultEnum Init(file::ImageContainer* layout, widget::Widget* widget,
                      layer::HitTestListener* listener, layer::Layer* parent, bool ownsLayout);
    // Opens the layout (a .psd file or a folder with layers.xml) and binds
    // to it; 1, unbound, when there is none.
    PvResultEnum OpenLayout(const std::wstring& path, widget::Widget* widget,
                            layer::HitTestListener* listener, layer::Layer* parent,
                            bool ownsLayout);

    // A new layer of the named picture, standing at its layout position with
    // the binding's listener; rect receives the picture's layout rectangle.
    // Not attached: the caller owns it until AttachLayer.
    PvResultEnum CreateImageLayer(const std::wstring& name, math::Rect<float>* rect,
                                  layer::ImageLayer** layer);
    // Applies the input mode, takes the layer over and appends it to parent
    // (default: the binding's parent layer), in front of or behind the others.
    // Any kind of layer may join: pictures, texts, particle effects.
    PvResultEnum AttachLayer(layer::Layer* layer, int inputMode, layer::Layer* parent);
    PvResultEnum AttachLayerBelow(layer::Layer* layer, int inputMode, layer::Layer* parent);
    // CreateImageLayer, placed relative to the binding's parent layer, then
    // attached; the layer is handed out when out is given.
    PvResultEnum AddImageLayer(const std::wstring& name, int inputMode, layer::Layer* parent,
                               layer::ImageLayer** out);
    PvResultEnum AddImageLayerBelow(const std::wstring& name, int inputMode, layer::Layer* parent,
                                    layer::ImageLayer** out);
    // Made on first use for the bound widget.
    widget::TrapHitTestListener* GetTrapHitTestListener();

    file::ImageContainer* GetLayout() const { return mLayout; }
    widget::Widget* GetWidget() const { return mWidget; }
    layer::Layer* GetParentLayer() const { return mParentLayer; }
    const std::vector<layer::Layer*>& GetCreatedLayers() const { return mCreatedLayers; }

protected:
    PvResultEnum Attach(layer::Layer* layer, int inputMode, layer::Layer* parent, bool below);
    PvResultEnum Add(const std::wstring& name, int inputMode, layer::Layer* parent,
                     layer::ImageLayer** out, bool below);

    std::vector<layer::Layer*> mCreatedLayers;
    file::ImageContainer* mLayout = nullptr;
    bool mOwnsLayout = false;
    widget::Widget* mWidget = nullptr;
    layer::Layer* mParentLayer = nullptr;
    layer::HitTestListener* mHitTestListener = nullptr;
    std::unique_ptr<widget::TrapHitTestListener> mTrapListener;
};

// A layer that collects one picture per visual state around its own centre:
// the centre of the union of the pictures' layout rectangles. The skinned
// buttons, switches and sliders derive from it.
class GameControl : public layer::Layer, public GameControlHelper
{
public:
    explicit GameControl(int stateCount);
    // Deletes the state layers.
    ~GameControl() override;

    // The picture of a state; an empty name leaves the state without one.
    PvResultEnum CreateStateLayer(int index, const std::wstring& name, layer::ImageLayer** out);
    // Stands the control at the centre of its rectangle and puts the state
    // pictures under it, placed relative to that centre.
    void AttachStateLayers();

    const math::Rect<int>& GetRect() const { return mRect; }
    bool IsRectValid() const { return mRectValid; }
    layer::ImageLayer* GetStateLayer(int index) const;
    int GetStateCount() const { return int(mStateLayers.size()); }

protected:
    math::Rect<int> mRect;
    bool mRectValid = false;
    std::vector<layer::ImageLayer*> mStateLayers;
};

} // namespace gui
