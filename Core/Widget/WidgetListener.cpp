/*
 * Supplies the default handling of a captured mouse: a release ends the capture through the
 * widget's manager, while moves and drags are sent into the captured widget's root layer. What is
 * needed comes from the MouseCapture argument, and a capture lacking a widget, manager or layer
 * gives PV_OK.
 */
#include "Core/Widget/WidgetListener.h"

#include "Core/Layer/Layer.h"
#include "Core/Widget/Frame.h"
#include "Core/Widget/FrameManager.h"

namespace widget
{

PvResultEnum WidgetListener::OnCaptureMouseUp(const MouseCapture& capture,
                                              const math::Point3& point, int button)
{
    FrameManager* manager =
        capture.mWidget != nullptr ? capture.mWidget->GetFrameManager() : nullptr;
    return manager != nullptr ? manager->EndCapture(true) : PV_OK;
}

PvResultEnum WidgetListener::OnCaptureMouseMove(const MouseCapture& capture,
                                                const math::Point3& point)
{
    Widget* widget = capture.mWidget;
    if (widget == nullptr || !widget->IsInputEnabled() || widget->GetLayer() == nullptr)
    {
        return PV_OK;
    }
    bool consumed = false;
    // The consumed flag is dropped here: a move that misses leaves the hover alone, unlike a drag.
    return widget->GetLayer()->DispatchMouseMove(point, layer::OnMouseMove{}, &consumed);
}

PvResultEnum WidgetListener::OnCaptureMouseDrag(const MouseCapture& capture,
                                                const math::Point3& point)
{
    Widget* widget = capture.mWidget;
    if (widget == nullptr || !widget->IsInputEnabled() || widget->GetLayer() == nullptr)
    {
        return PV_OK;
    }
    Frame* frame = widget->GetFrame();
    if (frame != nullptr && frame->GetLayer() != nullptr)
    {
        // Covers the whole frame and comes before the dispatch, so the drag is tested against
        // refreshed bounds.
        frame->GetLayer()->UpdateBounds();
    }
    bool consumed = false;
    if (PvResultEnum result =
            widget->GetLayer()->DispatchMouseDrag(point, layer::OnMouseDrag{}, &consumed);
        result != PV_OK)
    {
        return result;
    }
    if (!consumed && frame != nullptr)
    {
        return frame->SetHoverWidget(nullptr);
    }
    return PV_OK;
}

} // namespace widget
