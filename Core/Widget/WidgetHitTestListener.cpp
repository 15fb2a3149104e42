/*
 * Turns the events a layer delivers into frame activation, hover changes, mouse capture and calls
 * to a widget's Handle slots. In WidgetHitTestListener the step on the frame, where an event has
 * one, comes before the lock test and so also runs for a locked widget. A result other than PV_OK
 * ends the sequence and is returned. TrapHitTestListener has the frame step alone.
 */
#include "Core/Widget/WidgetHitTestListener.h"

#include "Core/Layer/Layer.h"
#include "Core/Widget/Frame.h"
#include "Core/Widget/FrameManager.h"

namespace widget
{

namespace
{

PvResultEnum ActivateFrameOf(Widget* widget)
{
    // A widget outside a managed frame is no error, so the press carries on. A non-null manager
    // also proves that GetFrame is non-null below.
    if (widget == nullptr || widget->GetFrameManager() == nullptr)
    {
        return PV_OK;
    }
    return widget->GetFrameManager()->SetActiveFrame(widget->GetFrame());
}

// Null counts as locked. The callers rely on this: once the test has passed, they use mWidget
// without a null check of their own.
bool IsLocked(const Widget* widget)
{
    return widget == nullptr || widget->IsLocked();
}

} // namespace

// ---------------------------------------------------------------------------
// WidgetHitTestListener

PvResultEnum WidgetHitTestListener::ActivateFrame()
{
    return ActivateFrameOf(mWidget);
}

PvResultEnum WidgetHitTestListener::HoverWidget()
{
    if (mWidget == nullptr || mWidget->GetFrame() == nullptr)
    {
        return PV_OK;
    }
    return mWidget->GetFrame()->SetHoverWidget(mWidget);
}

// OnMouseDown hands the filled capture straight to BeginCapture, so an override can choose another
// layer or grab point, or stop the press by returning an error.
PvResultEnum WidgetHitTestListener::GetCapture(const math::Point3& point, MouseCapture* capture)
{
    capture->mWidget = mWidget;
    capture->mLayer = mDeliveryLayer;
    capture->mGrabPoint = point;
    capture->mRelative = true;
    return PV_OK;
}

PvResultEnum WidgetHitTestListener::OnMouseDown(const math::Point3& point, int button)
{
    if (PvResultEnum result = ActivateFrame(); result != PV_OK)
    {
        return result;
    }
    // Read after the activation, so a lock set while the frame was being activated already holds
    // for this press.
    if (IsLocked(mWidget))
    {
        return PV_OK;
    }
    if (mWidget->CapturesMouseOnPress())
    {
        // Without a manager there is nothing to hold the capture, but the press is still handled.
        if (FrameManager* manager = mWidget->GetFrameManager(); manager != nullptr)
        {
            MouseCapture capture;
            if (PvResultEnum result = GetCapture(point, &capture); result != PV_OK)
            {
                return result;
            }
            // The capture is in place before HandleMouseDown runs; if it cannot begin, the slot is
            // not called.
            if (PvResultEnum result = manager->BeginCapture(capture); result != PV_OK)
            {
                return result;
            }
        }
    }
    return HandleMouseDown(point, button);
}

PvResultEnum WidgetHitTestListener::OnMouseUp(const math::Point3& point, int button)
{
    // A release does not end the capture here; the default WidgetListener::OnCaptureMouseUp does
    // that.
    return IsLocked(mWidget) ? PV_OK : HandleMouseUp(point, button);
}

PvResultEnum WidgetHitTestListener::OnMouseDoubleClick(const math::Point3& point, int button)
{
    if (PvResultEnum result = ActivateFrame(); result != PV_OK)
    {
        return result;
    }
    // Unlike a press, a double click starts no capture.
    return IsLocked(mWidget) ? PV_OK : HandleMouseDoubleClick(point, button);
}

PvResultEnum WidgetHitTestListener::OnMouseMove(const math::Point3& point)
{
    if (PvResultEnum result = HoverWidget(); result != PV_OK)
    {
        return result;
    }
    return IsLocked(mWidget) ? PV_OK : HandleMouseMove(point);
}

PvResultEnum WidgetHitTestListener::OnMouseDrag(const math::Point3& point)
{
    if (PvResultEnum result = HoverWidget(); result != PV_OK)
    {
        return result;
    }
    return IsLocked(mWidget) ? PV_OK : HandleMouseDrag(point);
}

PvResultEnum WidgetHitTestListener::OnMouseWheel(const math::Point3& point, int16_t delta)
{
    // The wheel changes neither the active frame nor the hovered widget.
    return IsLocked(mWidget) ? PV_OK : HandleMouseWheel(point, delta);
}

// ---------------------------------------------------------------------------
// TrapHitTestListener

PvResultEnum TrapHitTestListener::OnMouseDown(const math::Point3& point, int button)
{
    return ActivateFrameOf(mWidget);
}

PvResultEnum TrapHitTestListener::OnMouseDoubleClick(const math::Point3& point, int button)
{
    return ActivateFrameOf(mWidget);
}

PvResultEnum TrapHitTestListener::OnMouseMove(const math::Point3& point)
{
    // The widget serves only to find the frame, and its lock is not consulted.
    if (mWidget == nullptr || mWidget->GetFrame() == nullptr)
    {
        return PV_OK;
    }
    return mWidget->GetFrame()->SetHoverWidget(nullptr);
}

PvResultEnum TrapHitTestListener::OnMouseDrag(const math::Point3& point)
{
    // A virtual call, so an override of OnMouseMove also applies to drags.
    return OnMouseMove(point);
}

} // namespace widget
