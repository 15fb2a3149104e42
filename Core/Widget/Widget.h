#pragma once

#include "Core/Base/DeferredDelete.h"
#include "Core/Base/Result.h"
#include "Core/Layer/HitTest.h"
#include "Core/Widget/WidgetTypeId.h"

#include <vector>

namespace render
{
class Graphics;
}

namespace layer
{
class Layer;
}

namespace widget
{

class Frame;
class FrameManager;
class Widget;
class WidgetListener;

// A list of child widgets, not owned.
class WidgetContainer
{
public:
    WidgetContainer() = default;
    virtual ~WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    virtual PvResultEnum Add(Widget* widget);
    // 1 when the widget is not a child.
    virtual PvResultEnum Remove(Widget* widget);
    // Empties the list; with recursive the children empty theirs first, with
    // destroy they are deleted. Links and layers are left as they are.
    virtual PvResultEnum RemoveAll(bool destroy, bool recursive);

    const std::vector<Widget*>& GetChildren() const { return mChildren; }

protected:
    std::vector<Widget*> mChildren;
};

// A logical UI element over one root layer (owned or borrowed). It belongs to
// the frame of its parent from AddWidget until Remove, and hears about that
// through its listener. Children are not deleted with their parent.
class Widget : public WidgetContainer, public base::DeferredDeletable
{
public:
    Widget() = default;
    // Deletes an owned root layer. A widget still inside a parent leaves it,
    // and the frame and the frame manager forget it.
    ~Widget() override;

    PvResultEnum Add(Widget* widget) override;
    // Takes the child and its subtree out of this widget's frame and manager
    // (with the notifications), out of the list and its root layer out of its
    // parent layer. A widget that is not a child gives 1 and nothing changes.
    PvResultEnum Remove(Widget* child) override;
    // Adds the child and puts its root layer under layer (default: this
    // widget's root layer).
    virtual PvResultEnum AddWidget(Widget* child, layer::Layer* layer = nullptr);
    virtual WidgetTypeId& GetTypeId() { return ClassTypeId(); }
    static WidgetTypeId& ClassTypeId();

    // Replaces the root layer (an owned previous one is deleted) and puts the
    // listener's draw hooks on the new one.
    void SetLayer(layer::Layer* layer, bool owns, bool hook);
    // With hook, the root layer's before- and after-draw delegates call the
    // listener's OnBeforeDraw and OnAfterDraw; otherwise they are cleared.
    void SetListener(WidgetListener* listener, bool hook);
    // Recursive attach and detach notifications.
    PvResultEnum SetFrame(Frame* frame);
    PvResultEnum SetFrameManager(FrameManager* manager);

    PvResultEnum Update(float dt);
    void SetInputLocked(bool locked);
    PvResultEnum SetHovered(bool value, bool within);
    PvResultEnum Draw(render::Graphics* graphics);

    // The point (x, y) in the root layer's parent space.
    PvResultEnum HitTestMouseDown(float x, float y, const layer::OnMouseDown& event,
                                  bool* consumed);
    PvResultEnum HitTestMouseUp(float x, float y, const layer::OnMouseUp& event, bool* consumed);
    PvResultEnum HitTestMouseMove(float x, float y, const layer::OnMouseMove& event,
                                  bool* consumed);
    PvResultEnum HitTestMouseDrag(float x, float y, const layer::OnMouseDrag& event,
                                  bool* consumed);
    PvResultEnum HitTestMouseWheel(float x, float y, const layer::OnMouseWheel& event,
                                   bool* consumed);

    Widget* GetParent() const { return mParent; }
    Frame* GetFrame() const { return mFrame; }
    // The manager of this widget's frame, or null.
    FrameManager* GetFrameManager() const;
    WidgetListener* GetListener() const { return mListener; }
    layer::Layer* GetLayer() const { return mLayer; }
    bool OwnsLayer() const { return mOwnsLayer; }
    bool CapturesMouseOnPress() const { return mCapturesMouseOnPress; }
    bool IsInputEnabled() const { return mInputEnabled; }
    void SetInputEnabled(bool enabled) { mInputEnabled = enabled; }
    bool IsInputLocked() const { return mInputLocked; }
    bool IsLockedByParent() const { return mLockedByParent; }
    // Own or inherited lock.
    bool IsLocked() const { return mInputLocked || mLockedByParent; }
    bool IsHovered() const { return mHovered; }
    bool IsHoverWithin() const { return mHoverWithin; }
    bool IsCaptured() const { return mCaptured; }
    void SetCaptured(bool captured) { mCaptured = captured; }
    // This widget or one below it.
    bool Contains(const Widget* widget) const;

protected:
    PvResultEnum SetLockedByParent(bool locked);
    PvResultEnum PropagateLock();

    Widget* mParent = nullptr;
    Frame* mFrame = nullptr;
    WidgetListener* mListener = nullptr;
    layer::Layer* mLayer = nullptr;
    bool mOwnsLayer = false;
    bool mCapturesMouseOnPress = false;
    bool mInputEnabled = true;
    bool mInputLocked = false;
    bool mLockedByParent = false;
    bool mHovered = false;
    bool mHoverWithin = false;
    bool mCaptured = false;

    friend class Frame;
};

} // namespace widget
