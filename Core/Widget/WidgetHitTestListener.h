#pragma once

#include "Core/Layer/HitTest.h"
#include "Core/Widget/WidgetListener.h"

namespace widget
{

class Widget;

// The hit-test listener a widget puts on its layers. A press or double click
// activates the widget's frame, a move or drag makes the widget the frame's
// hovered widget; a locked widget stops there, otherwise the Handle slots
// run. A press starts the mouse capture first when the widget captures on
// press. Being a listener, it consumes every event that hits its layers,
// also while the widget is locked.
class WidgetHitTestListener : public layer::HitTestListener
{
public:
    explicit WidgetHitTestListener(Widget* widget = nullptr) : mWidget(widget) {}

    PvResultEnum OnMouseDown(const math::Point3& point, int button) override;
    PvResultEnum OnMouseUp(const math::Point3& point, int button) override;
    PvResultEnum OnMouseDoubleClick(const math::Point3& point, int button) override;
    PvResultEnum OnMouseMove(const math::Point3& point) override;
    PvResultEnum OnMouseDrag(const math::Point3& point) override;
    PvResultEnum OnMouseWheel(const math::Point3& point, int16_t delta) override;

    virtual PvResultEnum HandleMouseDown(const math::Point3& point, int button) { return PV_OK; }
    virtual PvResultEnum HandleMouseUp(const math::Point3& point, int button) { return PV_OK; }
    virtual PvResultEnum HandleMouseDoubleClick(const math::Point3& point, int button)
    {
        return PV_OK;
    }
    virtual PvResultEnum HandleMouseMove(const math::Point3& point) { return PV_OK; }
    virtual PvResultEnum HandleMouseDrag(const math::Point3& point) { return PV_OK; }
    virtual PvResultEnum HandleMouseWheel(const math::Point3& point, int16_t delta)
    {
        return PV_OK;
    }
    // The widget, the layer delivered to, the point as grab point, relative.
    virtual PvResultEnum GetCapture(const math::Point3& point, MouseCapture* capture);

    Widget* mWidget;

protected:
    PvResultEnum ActivateFrame();
    PvResultEnum HoverWidget();
};

// A listener that only swallows input: presses activate the widget's frame,
// moves and drags clear the frame's hovered widget.
class TrapHitTestListener : public layer::HitTestListener
{
public:
    explicit TrapHitTestListener(Widget* widget = nullptr) : mWidget(widget) {}

    PvResultEnum OnMouseDown(const math::Point3& point, int button) override;
    PvResultEnum OnMouseDoubleClick(const math::Point3& point, int button) override;
    PvResultEnum OnMouseMove(const math::Point3& point) override;
    PvResultEnum OnMouseDrag(const math::Point3& point) override;

    Widget* mWidget;
};

} // namespace widget
