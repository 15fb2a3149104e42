/*
 * Keeps a tree of widgets and passes frame, manager, lock and update calls down it. AddWidget and
 * Remove are the paired entry points: they change the child list, parent link, frame links,
 * inherited lock and layer tree together, while the WidgetContainer methods work on the list
 * alone. The recursive passes tell a widget's listener before its children and stop at the first
 * result other than PV_OK, without undoing what is already done. Drawing and hit tests do not walk
 * the widgets but go to the root layer.
 */
#include "Core/Widget/Widget.h"

#include "Core/Layer/Layer.h"
#include "Core/Widget/Frame.h"
#include "Core/Widget/FrameManager.h"
#include "Core/Widget/WidgetListener.h"

#include <algorithm>

namespace widget
{

// ---------------------------------------------------------------------------
// WidgetContainer

PvResultEnum WidgetContainer::Add(Widget* widget)
{
    mChildren.push_back(widget);
    return PV_OK;
}

PvResultEnum WidgetContainer::Remove(Widget* widget)
{
    auto it = std::find(mChildren.begin(), mChildren.end(), widget);
    if (it == mChildren.end())
    {
        return PV_FAIL;
    }
    mChildren.erase(it);
    return PV_OK;
}

PvResultEnum WidgetContainer::RemoveAll(bool destroy, bool recursive)
{
    if (!destroy && !recursive)
    {
        return PV_OK;
    }
    // Taken out first: a deleted child looks for itself in this list.
    std::vector<Widget*> children;
    children.swap(mChildren);
    for (size_t i = 0; i < children.size(); ++i)
    {
        Widget* child = children[i];
        if (recursive)
        {
            // A failure at index 2 of 5 puts children 2, 3 and 4 back; 0 and 1 stay out, already
            // deleted when destroy is set.
            if (PvResultEnum result = child->RemoveAll(destroy, recursive); result != PV_OK)
            {
                // The children not yet handled stay in the list.
                mChildren.assign(children.begin() + i, children.end());
                return result;
            }
        }
        if (destroy)
        {
            delete child;
        }
    }
    return PV_OK;
}

// ---------------------------------------------------------------------------
// Widget

WidgetTypeId& Widget::ClassTypeId()
{
    static WidgetTypeId sId;
    return sId;
}

// A derived destructor has already run here, so a frame whose mFrame is itself can no longer be
// called as a Frame; the test against this skips that case.
Widget::~Widget()
{
    // While the children still lead up here, so the whole subtree is found.
    if (mFrame != nullptr && mFrame != this)
    {
        mFrame->ForgetSubtree(this, false);
    }
    // The children live on, so their links to this widget must go, or their own destructors would
    // call Remove on a dead parent.
    for (Widget* child : mChildren)
    {
        child->mParent = nullptr;
    }
    if (mParent != nullptr)
    {
        // The qualified call only drops the list entry. The virtual Remove would send detach
        // notifications through a widget that is half destroyed.
        mParent->WidgetContainer::Remove(this);
        mParent = nullptr;
    }
    if (mLayer != nullptr)
    {
        if (mOwnsLayer)
        {
            delete mLayer;
        }
        else if (mLayer->GetParent() != nullptr)
        {
            // A borrowed layer is not deleted, only unhooked from its parent layer.
            mLayer->GetParent()->RemoveChild(mLayer);
        }
    }
}

PvResultEnum Widget::Add(Widget* widget)
{
    return WidgetContainer::Add(widget);
}

PvResultEnum Widget::AddWidget(Widget* child, layer::Layer* layer)
{
    // The Contains test keeps the tree free of cycles: when A holds B, adding A to B fails. With a
    // cycle, the walk up the parents in Contains might never end.
    if (child == nullptr || child == this || child->Contains(this))
    {
        return PV_FAIL;
    }
    if (child->mParent != nullptr)
    {
        // Widget::Remove completes the removal of a listed child even when it reports an error, so
        // a return here can leave the child with no parent at all.
        if (PvResultEnum result = child->mParent->Remove(child); result != PV_OK)
        {
            return result;
        }
    }
    if (PvResultEnum result = Add(child); result != PV_OK)
    {
        return result;
    }
    // From here on an error returns with the child already listed and linked, and the steps after
    // the failing one are skipped.
    child->mParent = this;
    if (mFrame != nullptr)
    {
        // The frame goes first because GetFrameManager looks through mFrame; a listener can then
        // reach the manager from OnAttachToManager.
        if (PvResultEnum result = child->SetFrame(mFrame); result != PV_OK)
        {
            return result;
        }
        if (FrameManager* manager = mFrame->GetManager(); manager != nullptr)
        {
            if (PvResultEnum result = child->SetFrameManager(manager); result != PV_OK)
            {
                return result;
            }
        }
    }
    // An explicit layer wins over the root layer; with neither, the child's layer is left where it
    // is.
    layer::Layer* parentLayer = layer != nullptr ? layer : mLayer;
    if (parentLayer != nullptr && child->mLayer != nullptr)
    {
        parentLayer->AddChild(child->mLayer);
    }
    if (IsLocked() && !child->mLockedByParent)
    {
        return child->SetLockedByParent(true);
    }
    return PV_OK;
}

// Once the child is found, errors do not stop the work: the first one is kept for the return value
// and the later steps still run, so the child ends up out of the list with a null parent.
PvResultEnum Widget::Remove(Widget* child)
{
    if (child == nullptr || std::find(mChildren.begin(), mChildren.end(), child) == mChildren.end())
    {
        return PV_FAIL;
    }
    PvResultEnum firstError = PV_OK;
    auto keep = [&firstError](PvResultEnum result)
    {
        if (firstError == PV_OK)
        {
            firstError = result;
        }
    };
    if (mFrame != nullptr)
    {
        mFrame->ForgetSubtree(child, true);
    }
    // Only the inherited lock is lifted. A child with its own input lock stays locked, and so do
    // the widgets below it.
    if (IsLocked() && child->mLockedByParent)
    {
        keep(child->SetLockedByParent(false));
    }
    if (mFrame != nullptr)
    {
        if (mFrame->GetManager() != nullptr)
        {
            // The reverse of the order in AddWidget: mFrame is still set here, so
            // OnDetachFromManager can still reach the manager.
            keep(child->SetFrameManager(nullptr));
        }
        // A child that refuses to leave the frame keeps its frame links; the
        // removal goes on.
        keep(child->SetFrame(nullptr));
    }
    WidgetContainer::Remove(child);
    child->mParent = nullptr;
    // Asks the layer for its actual parent, since AddWidget may have put it under a layer other
    // than this widget's root.
    if (child->mLayer != nullptr && child->mLayer->GetParent() != nullptr)
    {
        child->mLayer->GetParent()->RemoveChild(child->mLayer);
    }
    return firstError;
}

void Widget::SetLayer(layer::Layer* layer, bool owns, bool hook)
{
    // Passing the current layer again does not delete it, so ownership can be changed on its own.
    if (layer != mLayer && mOwnsLayer)
    {
        delete mLayer;
    }
    mLayer = layer;
    mOwnsLayer = owns;
    // The draw hooks are held by the layer, so the current listener has to be bound again after a
    // switch.
    SetListener(mListener, hook);
}

void Widget::SetListener(WidgetListener* listener, bool hook)
{
    mListener = listener;
    // With no layer yet, only the pointer is kept; a later SetLayer binds the hooks if its own
    // hook argument is set.
    if (mLayer == nullptr)
    {
        return;
    }
    if (hook && listener != nullptr)
    {
        using Hook =
            base::MemberDelegate2<WidgetListener, render::Graphics*, layer::Layer*, PvResultEnum>;
        mLayer->mBeforeDraw.Reset(new Hook(listener, &WidgetListener::OnBeforeDraw));
        mLayer->mAfterDraw.Reset(new Hook(listener, &WidgetListener::OnAfterDraw));
    }
    else
    {
        mLayer->mBeforeDraw.Release();
        mLayer->mAfterDraw.Release();
    }
}

// Attaching stores the frame before the listener is told, so the listener sees the new frame.
// Detaching tells the listener first, while the old frame is still reachable; if it refuses,
// mFrame stays and the children are not visited.
PvResultEnum Widget::SetFrame(Frame* frame)
{
    if (frame != nullptr)
    {
        mFrame = frame;
        if (mListener != nullptr)
        {
            if (PvResultEnum result = mListener->OnAttachToFrame(); result != PV_OK)
            {
                return result;
            }
        }
    }
    else
    {
        if (mListener != nullptr)
        {
            if (PvResultEnum result = mListener->OnDetachFromFrame(); result != PV_OK)
            {
                return result;
            }
        }
        mFrame = nullptr;
    }
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        if (PvResultEnum result = mChildren[i]->SetFrame(frame); result != PV_OK)
        {
            return result;
        }
    }
    return PV_OK;
}

// Stores nothing: the manager only selects which notification is sent, and GetFrameManager asks
// the frame each time.
PvResultEnum Widget::SetFrameManager(FrameManager* manager)
{
    if (mListener != nullptr)
    {
        PvResultEnum result =
            manager != nullptr ? mListener->OnAttachToManager() : mListener->OnDetachFromManager();
        if (result != PV_OK)
        {
            return result;
        }
    }
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        if (PvResultEnum result = mChildren[i]->SetFrameManager(manager); result != PV_OK)
        {
            return result;
        }
    }
    return PV_OK;
}

FrameManager* Widget::GetFrameManager() const
{
    return mFrame != nullptr ? mFrame->GetManager() : nullptr;
}

// Climbs from the argument towards the root, so the cost is its depth and not the size of this
// subtree. Null gives false.
bool Widget::Contains(const Widget* widget) const
{
    for (const Widget* w = widget; w != nullptr; w = w->mParent)
    {
        if (w == this)
        {
            return true;
        }
    }
    return false;
}

PvResultEnum Widget::Update(float dt)
{
    if (mListener != nullptr)
    {
        if (PvResultEnum result = mListener->Update(dt); result != PV_OK)
        {
            return result;
        }
    }
    // Indexing and rereading the size let a listener append children during the pass without
    // leaving a stale iterator; the new ones are updated in the same pass.
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        if (PvResultEnum result = mChildren[i]->Update(dt); result != PV_OK)
        {
            return result;
        }
    }
    return PV_OK;
}

// This widget's own listener is not told; OnInputLockChanged is sent for inherited changes only.
void Widget::SetInputLocked(bool locked)
{
    mInputLocked = locked;
    PropagateLock();
}

PvResultEnum Widget::PropagateLock()
{
    // The combined lock is sent down. If the widget is locked both by itself and by its parent,
    // clearing its own lock still sends true and the children keep their state.
    const bool locked = IsLocked();
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        if (PvResultEnum result = mChildren[i]->SetLockedByParent(locked); result != PV_OK)
        {
            return result;
        }
    }
    return PV_OK;
}

PvResultEnum Widget::SetLockedByParent(bool locked)
{
    // Ends the walk where nothing changes, so a listener hears about each change once and an
    // already matching subtree is not visited again.
    if (mLockedByParent == locked)
    {
        return PV_OK;
    }
    mLockedByParent = locked;
    if (mListener != nullptr)
    {
        if (PvResultEnum result = mListener->OnInputLockChanged(locked); result != PV_OK)
        {
            return result;
        }
    }
    return PropagateLock();
}

// Sets one of two independent flags, chosen by within. The flag changes before the listener is
// called and keeps the new value if the listener returns an error.
PvResultEnum Widget::SetHovered(bool value, bool within)
{
    if (within)
    {
        mHoverWithin = value;
        return mListener != nullptr ? mListener->OnHoverWithinChanged(value) : PV_OK;
    }
    mHovered = value;
    return mListener != nullptr ? mListener->OnHoverChanged(value) : PV_OK;
}

PvResultEnum Widget::Draw(render::Graphics* graphics)
{
    return mLayer != nullptr ? mLayer->Draw(graphics) : PV_OK;
}

namespace
{

// Shared by the five hit tests, which differ only in the event type E. A widget without a root
// layer counts as a miss, not an error, and consumed may be null.
template <class E>
PvResultEnum HitTestRoot(layer::Layer* root, float x, float y, const E& event, bool* consumed)
{
    if (root == nullptr)
    {
        if (consumed != nullptr)
        {
            *consumed = false;
        }
        return PV_OK;
    }
    return root->Dispatch(math::Point3{x, y, 0.0f}, event, consumed);
}

} // namespace

PvResultEnum Widget::HitTestMouseDown(float x, float y, const layer::OnMouseDown& event,
                                      bool* consumed)
{
    return HitTestRoot(mLayer, x, y, event, consumed);
}

PvResultEnum Widget::HitTestMouseUp(float x, float y, const layer::OnMouseUp& event, bool* consumed)
{
    return HitTestRoot(mLayer, x, y, event, consumed);
}

PvResultEnum Widget::HitTestMouseMove(float x, float y, const layer::OnMouseMove& event,
                                      bool* consumed)
{
    return HitTestRoot(mLayer, x, y, event, consumed);
}

PvResultEnum Widget::HitTestMouseDrag(float x, float y, const layer::OnMouseDrag& event,
                                      bool* consumed)
{
    return HitTestRoot(mLayer, x, y, event, consumed);
}

PvResultEnum Widget::HitTestMouseWheel(float x, float y, const layer::OnMouseWheel& event,
                                       bool* consumed)
{
    return HitTestRoot(mLayer, x, y, event, consumed);
}

} // namespace widget
