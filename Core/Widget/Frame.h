#pragma once

#include "Core/Base/MathTypes.h"
#include "Core/Widget/Widget.h"

namespace layer
{
class RectHitLayer;
}

namespace widget
{

// A top-level widget that the frame manager stacks, activates and hovers.
// Its root layer is its hit area, a rectangle owned by the frame.
class Frame : public Widget
{
public:
    Frame();
    // A frame still in a manager's stack leaves it; the widgets below forget
    // this frame.
    ~Frame() override;

    WidgetTypeId& GetTypeId() override { return ClassTypeId(); }
    static WidgetTypeId& ClassTypeId();
    virtual PvResultEnum OnActivate() { return PV_OK; }
    virtual PvResultEnum OnDeactivate() { return PV_OK; }

    PvResultEnum SetActive(bool active);
    void SetHitRect(const math::Rect<float>& rect);
    // Keys go to the focus widget's listener.
    PvResultEnum OnKeyDown(int key);
    PvResultEnum OnKeyUp(int key);
    PvResultEnum OnChar(wchar_t character);
    // Moves the hover to widget (or nowhere): the old hovered widget and its
    // ancestors below the common one hear it first, then the new ones.
    PvResultEnum SetHoverWidget(Widget* widget);

    // A subtree leaves this frame: the hovered and focus widget and the
    // mouse capture must not point into it. With notify the hover moves
    // away through SetHoverWidget; without, the pointers are just cleared.
    void ForgetSubtree(Widget* root, bool notify);

    FrameManager* GetManager() const { return mManager; }
    void SetManager(FrameManager* manager) { mManager = manager; }
    layer::RectHitLayer* GetHitLayer() const { return mHitLayer; }
    bool IsActive() const { return mActive; }
    Widget* GetHoveredWidget() const { return mHoveredWidget; }
    Widget* GetFocusWidget() const { return mFocusWidget; }
    void SetFocusWidget(Widget* widget) { mFocusWidget = widget; }

protected:
    FrameManager* mManager = nullptr;
    layer::RectHitLayer* mHitLayer = nullptr;
    bool mActive = false;
    Widget* mHoveredWidget = nullptr;
    Widget* mFocusWidget = nullptr;
};

} // namespace widget
