/*
 * Lets a top-level widget pass keys to its focus widget, move the hover within its widget tree and
 * drop pointers into parts of the tree that leave. Hover changes run in both directions:
 * SetHoverWidget reports this frame to the manager, and the manager then clears the previous
 * frame's hover through that frame's own SetHoverWidget. The hovered and focus widgets are plain
 * pointers that own nothing, so ForgetSubtree has to run before widgets they may point to are
 * deleted.
 */
#include "Core/Widget/Frame.h"

#include "Core/Layer/RectHitLayer.h"
#include "Core/Widget/FrameManager.h"
#include "Core/Widget/WidgetListener.h"

namespace widget
{

namespace
{

// The ancestors of widget, parent first.
std::vector<Widget*> AncestorsOf(Widget* widget)
{
    // For frame > panel > button, the chain of button is {panel, frame}. The root lies at the
    // back, so SetHoverWidget can strip common ancestors with pop_back. Null gives an empty chain.
    std::vector<Widget*> chain;
    if (widget != nullptr)
    {
        for (Widget* w = widget->GetParent(); w != nullptr; w = w->GetParent())
        {
            chain.push_back(w);
        }
    }
    return chain;
}

} // namespace

WidgetTypeId& Frame::ClassTypeId()
{
    static WidgetTypeId sId = WidgetTypeId::Derive(Widget::ClassTypeId());
    return sId;
}

Frame::Frame()
{
    mHitLayer = new layer::RectHitLayer;
    SetLayer(mHitLayer, true, false);
    // A frame is its own frame and starts with the focus on itself, so keys reach its own listener
    // until another widget gets the focus.
    mFrame = this;
    mFocusWidget = this;
}

Frame::~Frame()
{
    // ForgetFrame calls Contains on this frame, so it must run while the children are still
    // linked. The manager's own removals null mManager before deleting and skip this step.
    if (mManager != nullptr)
    {
        mManager->ForgetFrame(this);
        mManager = nullptr;
    }
    mHoveredWidget = nullptr;
    mFocusWidget = nullptr;
    // The widgets below may outlive this frame; they must not reach back.
    std::vector<Widget*> pending(mChildren.begin(), mChildren.end());
    while (!pending.empty())
    {
        Widget* widget = pending.back();
        pending.pop_back();
        if (widget->mFrame == this)
        {
            widget->mFrame = nullptr;
        }
        pending.insert(pending.end(), widget->mChildren.begin(), widget->mChildren.end());
    }
}

PvResultEnum Frame::SetActive(bool active)
{
    if (active == mActive)
    {
        return PV_OK;
    }
    // Stored before the hook runs, so a nested call with the same value returns at once. A failing
    // hook does not restore the old value.
    mActive = active;
    return active ? OnActivate() : OnDeactivate();
}

void Frame::SetHitRect(const math::Rect<float>& rect)
{
    mHitLayer->mRect = rect;
    mHitLayer->mLocalBoxValid = false;
}

PvResultEnum Frame::OnKeyDown(int key)
{
    if (mFocusWidget == nullptr || mFocusWidget->GetListener() == nullptr)
    {
        return PV_OK;
    }
    return mFocusWidget->GetListener()->OnKeyDown(key);
}

PvResultEnum Frame::OnKeyUp(int key)
{
    if (mFocusWidget == nullptr || mFocusWidget->GetListener() == nullptr)
    {
        return PV_OK;
    }
    return mFocusWidget->GetListener()->OnKeyUp(key);
}

PvResultEnum Frame::OnChar(wchar_t character)
{
    if (mFocusWidget == nullptr || mFocusWidget->GetListener() == nullptr)
    {
        return PV_OK;
    }
    return mFocusWidget->GetListener()->OnChar(character);
}

PvResultEnum Frame::SetHoverWidget(Widget* widget)
{
    Widget* old = mHoveredWidget;
    if (widget == old)
    {
        return PV_OK;
    }
    std::vector<Widget*> oldChain = AncestorsOf(old);
    std::vector<Widget*> newChain = AncestorsOf(widget);
    // Moving from button to its parent panel leaves {panel} and {}: button and panel are told the
    // hover left, then panel hears that it is hovered itself.
    while (!oldChain.empty() && !newChain.empty() && oldChain.back() == newChain.back())
    {
        oldChain.pop_back();
        newChain.pop_back();
    }
    if (old != nullptr)
    {
        if (PvResultEnum result = old->SetHovered(false, false); result != PV_OK)
        {
            return result;
        }
        for (Widget* ancestor : oldChain)
        {
            if (PvResultEnum result = ancestor->SetHovered(false, true); result != PV_OK)
            {
                return result;
            }
        }
    }
    mHoveredWidget = widget;
    if (mManager != nullptr)
    {
        if (PvResultEnum result = mManager->SetHoverFrame(this); result != PV_OK)
        {
            return result;
        }
    }
    if (widget != nullptr)
    {
        if (PvResultEnum result = widget->SetHovered(true, false); result != PV_OK)
        {
            return result;
        }
        for (Widget* ancestor : newChain)
        {
            if (PvResultEnum result = ancestor->SetHovered(true, true); result != PV_OK)
            {
                return result;
            }
        }
    }
    return PV_OK;
}

void Frame::ForgetSubtree(Widget* root, bool notify)
{
    if (mHoveredWidget != nullptr && root->Contains(mHoveredWidget))
    {
        // Only the manager's hovered frame may move the hover through the
        // manager; any other frame just drops the pointer.
        if (notify && (mManager == nullptr || mManager->GetHoverFrame() == this))
        {
            SetHoverWidget(nullptr);
        }
        // Needed even after SetHoverWidget, which can return on an error before it changes the
        // pointer.
        mHoveredWidget = nullptr;
    }
    // A frame leaving the stack keeps its own focus.
    if (root != this && mFocusWidget != nullptr && root->Contains(mFocusWidget))
    {
        mFocusWidget = this;
    }
    if (mManager != nullptr)
    {
        const MouseCapture& capture = mManager->GetCapture();
        if (capture.mWidget != nullptr && root->Contains(capture.mWidget))
        {
            // No hover refresh here: the replayed move could hit the leaving subtree and hover it
            // again.
            mManager->EndCapture(false);
        }
    }
}

} // namespace widget
