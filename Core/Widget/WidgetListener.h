#pragma once

#include "Core/Base/MathTypes.h"
#include "Core/Base/Result.h"

#include <cstdint>

namespace render
{
class Graphics;
}

namespace layer
{
class Layer;

// Marks the classes that work on the layers of the widgets they serve.
class LayerAccess
{
};
} // namespace layer

namespace widget
{

class Widget;

// The mouse while a widget holds it: which widget, which layer converts the
// pointer, and where the press grabbed it.
struct MouseCapture
{
    Widget* mWidget = nullptr;
    layer::Layer* mLayer = nullptr;
    math::Point3 mGrabPoint;
    // Convert points into the capture layer's parent space instead of its own.
    bool mRelative = true;
};

// What a widget tells the code behind it. Every handler returns 0 unless
// overridden, except the captured-mouse handlers, whose defaults end the
// capture on release and keep moves and drags flowing into the captured
// widget's layers. The capture handlers get the point converted by the
// capture (see FrameManager).
class WidgetListener : public layer::LayerAccess
{
public:
    virtual ~WidgetListener() = default;
    virtual PvResultEnum Update(float dt) { return PV_OK; }
    virtual PvResultEnum OnBeforeDraw(render::Graphics* graphics, layer::Layer* layer)
    {
        return PV_OK;
    }
    virtual PvResultEnum OnAfterDraw(render::Graphics* graphics, layer::Layer* layer)
    {
        return PV_OK;
    }
    virtual PvResultEnum OnAttachToFrame() { return PV_OK; }
    virtual PvResultEnum OnDetachFromFrame() { return PV_OK; }
    virtual PvResultEnum OnAttachToManager() { return PV_OK; }
    virtual PvResultEnum OnDetachFromManager() { return PV_OK; }
    virtual PvResultEnum OnHoverChanged(bool hovered) { return PV_OK; }
    virtual PvResultEnum OnHoverWithinChanged(bool hovered) { return PV_OK; }
    // The lock inherited from the parent changed.
    virtual PvResultEnum OnInputLockChanged(bool locked) { return PV_OK; }
    virtual PvResultEnum OnKeyDown(int key) { return PV_OK; }
    virtual PvResultEnum OnKeyUp(int key) { return PV_OK; }
    virtual PvResultEnum OnChar(wchar_t character) { return PV_OK; }
    virtual PvResultEnum OnCaptureMouseDown(const MouseCapture& capture, const math::Point3& point,
                                            int button)
    {
        return PV_OK;
    }
    // Ends the capture and refreshes the hover.
    virtual PvResultEnum OnCaptureMouseUp(const MouseCapture& capture, const math::Point3& point,
                                          int button);
    virtual PvResultEnum OnCaptureMouseDoubleClick(const MouseCapture& capture,
                                                   const math::Point3& point, int button)
    {
        return PV_OK;
    }
    // Moves go on into the captured widget's layers while its input is enabled.
    virtual PvResultEnum OnCaptureMouseMove(const MouseCapture& capture, const math::Point3& point);
    // Drags likewise; a drag that misses them clears the frame's hovered widget.
    virtual PvResultEnum OnCaptureMouseDrag(const MouseCapture& capture, const math::Point3& point);
    virtual PvResultEnum OnCaptureMouseWheel(const MouseCapture& capture, const math::Point3& point,
                                             int16_t delta)
    {
        return PV_OK;
    }
};

} // namespace widget
