/*
 * Keeps the frames in stacking order and routes input through them. A mouse event first goes
 * through RouteToCapture, which stores the position and, while a capture is set, gives the event
 * to the captured widget alone; otherwise RouteToFrames hit-tests the stack from the top. Keys
 * skip both and go to the active frame. Deferred changes wait in two queues that Update empties
 * after updating the frames, additions before removals. The stack, the active frame and the hover
 * frame hold plain pointers, so a frame must leave through RemoveFrame, RemoveAllFrames or
 * ForgetFrame before its memory goes.
 */
#include "Core/Widget/FrameManager.h"

#include "Core/Base/Log.h"
#include "Core/Layer/Layer.h"
#include "Core/Widget/Frame.h"

#include <algorithm>
#include <limits>

namespace widget
{

FrameManager::FrameManager() : base::Task(false, false, true, false) {}

FrameManager::~FrameManager()
{
    Flush();
    // Child tasks still waiting to be started join the others, so that one DeleteChildren call
    // takes both.
    mChildren.splice(mChildren.end(), mPending);
    DeleteChildren();
    for (const FrameRecord& record : mFrames)
    {
        // These frames outlive the manager, and the Frame destructor calls ForgetFrame through
        // this pointer; left set, it would lead to a destroyed manager.
        record.mFrame->SetManager(nullptr);
    }
}

// ---------------------------------------------------------------------------
// Stack

int FrameManager::FindFrame(const Frame* frame) const
{
    for (size_t i = 0; i < mFrames.size(); ++i)
    {
        if (mFrames[i].mFrame == frame)
        {
            return int(i);
        }
    }
    return -1;
}

bool FrameManager::IsInStack(const Frame* frame) const
{
    return FindFrame(frame) >= 0;
}

void FrameManager::Insert(Frame* frame, int mode)
{
    // The records are sorted by mode, so the last one tells whether a higher mode is present at
    // all. An empty stack counts as normal and the frame is just appended.
    const int topMode = mFrames.empty() ? kNormal : mFrames.back().mMode;
    auto lowestWhere = [this](auto predicate)
    { return std::find_if(mFrames.begin(), mFrames.end(), predicate); };
    if (mode == kAbove && topMode == kModal)
    {
        // A new frame goes on top of its own mode. With {N1, A1, M1}, adding normal N2 gives {N1,
        // N2, A1, M1}, and adding kept-above A2 then gives {N1, N2, A1, A2, M1}. The search cannot
        // run off the end, because the top record already matches.
        auto it = lowestWhere([](const FrameRecord& r) { return r.mMode == kModal; });
        mFrames.insert(it, FrameRecord{frame, kAbove});
    }
    else if (mode == kNormal && topMode != kNormal)
    {
        auto it = lowestWhere([](const FrameRecord& r) { return r.mMode != kNormal; });
        mFrames.insert(it, FrameRecord{frame, kNormal});
    }
    else
    {
        mFrames.push_back(FrameRecord{frame, mode});
    }
}

PvResultEnum FrameManager::Attach(Frame* frame, bool activate)
{
    // Set before SetFrameManager, so that code reached from there already finds the manager
    // through GetManager. If that call fails, the frame stays in the stack but is not activated.
    frame->SetManager(this);
    if (PvResultEnum result = frame->SetFrameManager(this); result != PV_OK)
    {
        return result;
    }
    if (!activate || frame == mActiveFrame)
    {
        return PV_OK;
    }
    return SetActiveFrame(frame);
}

PvResultEnum FrameManager::AddFrame(Frame* frame, bool above, bool activate, bool deferred)
{
    if (frame == nullptr)
    {
        return PV_FAIL;
    }
    const int mode = above ? kAbove : kNormal;
    if (deferred)
    {
        // The duplicate check waits until Update applies the entry, so queuing a frame that is
        // already in the stack succeeds here and shows up as a failed tick.
        mPendingAdditions.push_back({frame, mode, activate});
        return PV_OK;
    }
    if (IsInStack(frame))
    {
        PV_LOG(L"FrameManager: frame added twice\n");
        return PV_FAIL;
    }
    Insert(frame, mode);
    return Attach(frame, activate);
}

PvResultEnum FrameManager::AddModalFrame(Frame* frame, bool deferred)
{
    if (frame == nullptr)
    {
        return PV_FAIL;
    }
    if (deferred)
    {
        // A modal frame is activated in both forms, so the keys follow it while it blocks the
        // mouse for the frames below.
        mPendingAdditions.push_back({frame, kModal, true});
        return PV_OK;
    }
    if (IsInStack(frame))
    {
        PV_LOG(L"FrameManager: frame added twice\n");
        return PV_FAIL;
    }
    Insert(frame, kModal);
    return Attach(frame, true);
}

PvResultEnum FrameManager::RemoveFrame(Frame* frame, bool destroy, bool deferred)
{
    if (deferred)
    {
        mPendingRemovals.push_back({frame, destroy});
        return PV_OK;
    }
    if (frame == nullptr || !IsInStack(frame))
    {
        // An unknown frame is a failure, but the hover is still brought up to date first. An error
        // from the refresh takes precedence over the plain failure.
        PvResultEnum result = RefreshHover();
        return result != PV_OK ? result : PV_FAIL;
    }
    // Hover and capture must not point into a frame that leaves.
    frame->ForgetSubtree(frame, true);
    // Must come after ForgetSubtree, which compares the manager's hover frame with this one to
    // decide whether the widgets are told that the hover leaves.
    if (frame == mHoverFrame)
    {
        mHoverFrame = nullptr;
    }
    if (frame == mActiveFrame)
    {
        // No other frame takes over; keys are dropped until SetActiveFrame names a new one.
        mActiveFrame = nullptr;
    }
    if (PvResultEnum result = frame->SetFrameManager(nullptr); result != PV_OK)
    {
        return result;
    }
    // With the manager cleared, the destructor below does not call ForgetFrame, which is why the
    // queued additions are erased by hand before the delete.
    frame->SetManager(nullptr);
    // Looked up again: the detach notifications may have changed the stack.
    const int index = FindFrame(frame);
    if (index >= 0)
    {
        mFrames.erase(mFrames.begin() + index);
    }
    if (destroy)
    {
        // A queued addition left behind would put a dangling pointer into the stack at the next
        // update.
        std::erase_if(mPendingAdditions,
                      [frame](const PendingAddition& p) { return p.mFrame == frame; });
        delete frame;
    }
    return PV_OK;
}

PvResultEnum FrameManager::RemoveAllFrames(bool destroy, bool recursive)
{
    // With neither flag set the call does nothing: the frames stay in the stack.
    if (!destroy && !recursive)
    {
        return PV_OK;
    }
    std::vector<FrameRecord> frames;
    // The loop below runs over a local list, so callbacks that look at or change mFrames cannot
    // disturb it.
    frames.swap(mFrames);
    // The frames left the stack (and may be deleted): nothing may lead to
    // them any more. They are not told.
    mActiveFrame = nullptr;
    mHoverFrame = nullptr;
    if (mCapture.mWidget != nullptr)
    {
        // Told now, while the widget still exists; the loop below may delete it along with its
        // frame.
        mCapture.mWidget->SetCaptured(false);
        mCapture = MouseCapture();
    }
    if (destroy)
    {
        // Queued entries may name frames that are about to be deleted. Without destroy the queues
        // are kept and the next Update applies them.
        mPendingAdditions.clear();
        mPendingRemovals.clear();
    }
    PvResultEnum firstError = PV_OK;
    for (const FrameRecord& record : frames)
    {
        Frame* frame = record.mFrame;
        PvResultEnum result = frame->SetFrameManager(nullptr);
        frame->SetManager(nullptr);
        // The widgets are taken out before the frame is deleted, but not when detaching the frame
        // failed. An error does not end the loop; the first one is returned after every frame was
        // handled.
        if (recursive && result == PV_OK)
        {
            result = frame->RemoveAll(destroy, recursive);
        }
        if (firstError == PV_OK)
        {
            firstError = result;
        }
        if (destroy)
        {
            delete frame;
        }
    }
    return firstError;
}

void FrameManager::ForgetFrame(Frame* frame)
{
    const int index = FindFrame(frame);
    if (index >= 0)
    {
        mFrames.erase(mFrames.begin() + index);
    }
    std::erase_if(mPendingAdditions,
                  [frame](const PendingAddition& p) { return p.mFrame == frame; });
    std::erase_if(mPendingRemovals, [frame](const PendingRemoval& p) { return p.mFrame == frame; });
    if (mActiveFrame == frame)
    {
        mActiveFrame = nullptr;
    }
    if (mHoverFrame == frame)
    {
        mHoverFrame = nullptr;
    }
    // The Frame destructor calls this, so the mouse move is not replayed: that would send hover
    // notifications in the middle of the destruction.
    if (mCapture.mWidget != nullptr && frame->Contains(mCapture.mWidget))
    {
        EndCapture(false);
    }
}

PvResultEnum FrameManager::SetActiveFrame(Frame* frame)
{
    if (frame == mActiveFrame)
    {
        return PV_OK;
    }
    if (mActiveFrame != nullptr)
    {
        // The old frame is deactivated first and remains mActiveFrame during its hook. If the hook
        // fails, the new frame is not activated.
        if (PvResultEnum result = mActiveFrame->SetActive(false); result != PV_OK)
        {
            return result;
        }
    }
    // Assigned before SetActive, so OnActivate already sees its own frame as the active one.
    mActiveFrame = frame;
    return frame != nullptr ? frame->SetActive(true) : PV_OK;
}

PvResultEnum FrameManager::SetHoverFrame(Frame* frame)
{
    if (frame == mHoverFrame)
    {
        return PV_OK;
    }
    if (mHoverFrame != nullptr)
    {
        // SetHoverWidget calls back into SetHoverFrame with the old frame. mHoverFrame still names
        // that frame, so the nested call returns at once; assigning the new frame earlier would
        // let it hand the hover back to the old one.
        if (PvResultEnum result = mHoverFrame->SetHoverWidget(nullptr); result != PV_OK)
        {
            return result;
        }
    }
    mHoverFrame = frame;
    return PV_OK;
}

// ---------------------------------------------------------------------------
// Capture

PvResultEnum FrameManager::BeginCapture(const MouseCapture& capture)
{
    // A widget that captures again, for instance with another layer, is not told in between that
    // it lost the capture. A capture without a widget just releases the current one.
    if (mCapture.mWidget != nullptr && mCapture.mWidget != capture.mWidget)
    {
        mCapture.mWidget->SetCaptured(false);
    }
    mCapture = capture;
    if (mCapture.mWidget != nullptr)
    {
        mCapture.mWidget->SetCaptured(true);
    }
    return PV_OK;
}

PvResultEnum FrameManager::EndCapture(bool refreshHover)
{
    if (mCapture.mWidget != nullptr)
    {
        mCapture.mWidget->SetCaptured(false);
    }
    // Cleared before the refresh, because RefreshHover would otherwise be routed to the widget
    // that just lost the capture instead of the frames.
    mCapture = MouseCapture();
    return refreshHover ? RefreshHover() : PV_OK;
}

PvResultEnum FrameManager::RefreshHover()
{
    // The position is (0, 0) until the first mouse event arrives. While a capture is set, the
    // replay reaches the captured widget's listener as a move and leaves the hover alone.
    const float pos[2] = {mLastMouseX, mLastMouseY};
    return OnMouseMove(pos);
}

// ---------------------------------------------------------------------------
// Tick

PvResultEnum FrameManager::Update(float dt)
{
    // Indexed rather than iterated, since a frame's update may change the stack directly and
    // invalidate iterators. A failing frame ends the tick here; the queues and deferred deletions
    // then wait for the next one.
    for (size_t i = 0; i < mFrames.size(); ++i)
    {
        if (PvResultEnum result = mFrames[i].mFrame->Update(dt); result != PV_OK)
        {
            return result;
        }
    }
    // Every queued entry is applied even when one fails; the first failure is
    // the tick's result.
    PvResultEnum firstError = PV_OK;
    auto keep = [&firstError](PvResultEnum result)
    {
        if (firstError == PV_OK)
        {
            firstError = result;
        }
    };
    std::vector<PendingAddition> additions;
    // Additions queued while this batch is applied land in the emptied member and wait for the
    // next tick, so the loop neither grows nor loses its iterators.
    additions.swap(mPendingAdditions);
    for (const PendingAddition& addition : additions)
    {
        if (addition.mMode == kModal)
        {
            keep(AddModalFrame(addition.mFrame, false));
        }
        else
        {
            keep(AddFrame(addition.mFrame, addition.mMode == kAbove, addition.mActivate, false));
        }
    }
    std::vector<PendingRemoval> removals;
    // Taken only after the additions, so a frame added and removed in the same tick enters and
    // then leaves, and a removal queued by an addition still happens in this tick.
    removals.swap(mPendingRemovals);
    for (const PendingRemoval& removal : removals)
    {
        keep(RemoveFrame(removal.mFrame, removal.mDestroy, false));
    }
    // Last, so that objects waiting for deletion stay valid through the frame updates and the
    // queued changes.
    Flush();
    return firstError;
}

PvResultEnum FrameManager::Draw(render::Graphics* graphics)
{
    // From the bottom up, so that higher frames paint over lower ones.
    for (size_t i = 0; i < mFrames.size(); ++i)
    {
        if (PvResultEnum result = mFrames[i].mFrame->Draw(graphics); result != PV_OK)
        {
            return result;
        }
    }
    return PV_OK;
}

// ---------------------------------------------------------------------------
// Mouse routing

template <class Call>
PvResultEnum FrameManager::RouteToCapture(const float* pos, bool* handled, Call call)
{
    // Stored for every mouse event, captured or not, because RefreshHover replays this position.
    mLastMouseX = pos[0];
    mLastMouseY = pos[1];
    *handled = mCapture.mWidget != nullptr;
    if (!*handled)
    {
        return PV_OK;
    }
    // A copy: the handler may end the capture.
    const MouseCapture capture = mCapture;
    math::Point3 point = {pos[0], pos[1], 0.0f};
    if (capture.mLayer != nullptr)
    {
        // A layer that moves with the mouse carries its own space along, while its parent's space
        // stays put, so relative points remain comparable from event to event. With an unscaled
        // parent at (100, 50), a pointer at (130, 70) becomes (30, 20). Without a layer, or for a
        // relative layer without a parent, the point stays in canvas coordinates.
        if (!capture.mRelative)
        {
            point = capture.mLayer->ScreenToLocal(point);
        }
        else if (capture.mLayer->GetParent() != nullptr)
        {
            point = capture.mLayer->GetParent()->ScreenToLocal(point);
        }
    }
    // A captured widget without a listener still swallows the event, since handled is already
    // true.
    WidgetListener* listener = capture.mWidget->GetListener();
    return listener != nullptr ? call(listener, capture, point) : PV_OK;
}

template <class HitTest>
PvResultEnum FrameManager::RouteToFrames(HitTest hitTest, bool* consumed)
{
    *consumed = false;
    // The test comes before the decrement, so three frames give i = 2, 1, 0 and the unsigned index
    // never serves as -1.
    for (size_t i = mFrames.size(); i-- > 0;)
    {
        // A handler may have removed frames. If the hit test at i = 2 shrinks three frames to one,
        // i = 1 is skipped and i = 0 is still tried.
        if (i >= mFrames.size())
        {
            continue;
        }
        // A copy, because the mode is needed after the hit test, when the handler may have moved
        // or erased the record.
        const FrameRecord record = mFrames[i];
        if (PvResultEnum result = hitTest(record.mFrame, consumed); result != PV_OK)
        {
            return result;
        }
        if (*consumed || record.mMode == kModal)
        {
            break;
        }
    }
    return PV_OK;
}

PvResultEnum FrameManager::OnMouseDown(const float* pos, int button)
{
    bool handled = false;
    PvResultEnum result =
        RouteToCapture(pos, &handled,
                       [button](WidgetListener* l, const MouseCapture& c, const math::Point3& p)
                       { return l->OnCaptureMouseDown(c, p, button); });
    if (handled)
    {
        return result;
    }
    bool consumed = false;
    const layer::OnMouseDown event{button};
    result = RouteToFrames([&](Frame* frame, bool* c)
                           { return frame->HitTestMouseDown(pos[0], pos[1], event, c); },
                           &consumed);
    // Only a press that no frame consumed goes on from here: it takes the activation away, so that
    // later keys go nowhere.
    if (result != PV_OK || consumed || mActiveFrame == nullptr)
    {
        return result;
    }
    // A modal frame keeps the keys even when the press missed it.
    const int index = FindFrame(mActiveFrame);
    if (index >= 0 && mFrames[index].mMode == kModal)
    {
        return PV_OK;
    }
    // Cleared before the hook, so OnDeactivate sees no active frame, and a frame it activates
    // itself is not overwritten afterwards.
    Frame* frame = mActiveFrame;
    mActiveFrame = nullptr;
    return frame->SetActive(false);
}

PvResultEnum FrameManager::OnMouseUp(const float* pos, int button)
{
    bool handled = false;
    PvResultEnum result =
        RouteToCapture(pos, &handled,
                       [button](WidgetListener* l, const MouseCapture& c, const math::Point3& p)
                       { return l->OnCaptureMouseUp(c, p, button); });
    if (handled)
    {
        return result;
    }
    bool consumed = false;
    const layer::OnMouseUp event{button};
    return RouteToFrames([&](Frame* frame, bool* c)
                         { return frame->HitTestMouseUp(pos[0], pos[1], event, c); },
                         &consumed);
}

PvResultEnum FrameManager::OnMouseDoubleClick(const float* pos, int button)
{
    bool handled = false;
    PvResultEnum result =
        RouteToCapture(pos, &handled,
                       [button](WidgetListener* l, const MouseCapture& c, const math::Point3& p)
                       { return l->OnCaptureMouseDoubleClick(c, p, button); });
    if (handled)
    {
        return result;
    }
    // The layer tree has no double click: widgets see a second press.
    bool consumed = false;
    const layer::OnMouseDown event{button};
    // Unlike a press in OnMouseDown, an unconsumed double click leaves the active frame as it is.
    return RouteToFrames([&](Frame* frame, bool* c)
                         { return frame->HitTestMouseDown(pos[0], pos[1], event, c); },
                         &consumed);
}

PvResultEnum FrameManager::RouteHover(const float* pos, bool drag)
{
    bool handled = false;
    PvResultEnum result =
        RouteToCapture(pos, &handled,
                       [drag](WidgetListener* l, const MouseCapture& c, const math::Point3& p) {
                           return drag ? l->OnCaptureMouseDrag(c, p) : l->OnCaptureMouseMove(c, p);
                       });
    if (handled)
    {
        return result;
    }
    bool consumed = false;
    result = RouteToFrames(
        [&](Frame* frame, bool* c)
        {
            return drag ? frame->HitTestMouseDrag(pos[0], pos[1], layer::OnMouseDrag{}, c)
                        : frame->HitTestMouseMove(pos[0], pos[1], layer::OnMouseMove{}, c);
        },
        &consumed);
    if (result != PV_OK || consumed || mHoverFrame == nullptr)
    {
        return result;
    }
    // Nothing lies under the pointer, so the hover ends. mHoverFrame is cleared afterwards,
    // because SetHoverWidget reports its frame to SetHoverFrame and would enter it again if the
    // pointer were already null.
    result = mHoverFrame->SetHoverWidget(nullptr);
    mHoverFrame = nullptr;
    return result;
}

PvResultEnum FrameManager::OnMouseMove(const float* pos)
{
    return RouteHover(pos, false);
}

PvResultEnum FrameManager::OnMouseDrag(const float* pos)
{
    return RouteHover(pos, true);
}

PvResultEnum FrameManager::OnMouseWheel(const float* pos, int delta)
{
    // Clamped before narrowing: 40000 becomes 32767, while a bare cast would wrap to -25536 and
    // turn the scroll direction around.
    const int16_t delta16 = int16_t(std::clamp<int>(delta, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
    bool handled = false;
    PvResultEnum result =
        RouteToCapture(pos, &handled,
                       [delta16](WidgetListener* l, const MouseCapture& c, const math::Point3& p)
                       { return l->OnCaptureMouseWheel(c, p, delta16); });
    if (handled)
    {
        return result;
    }
    bool consumed = false;
    const layer::OnMouseWheel event{delta16};
    return RouteToFrames([&](Frame* frame, bool* c)
                         { return frame->HitTestMouseWheel(pos[0], pos[1], event, c); },
                         &consumed);
}

// ---------------------------------------------------------------------------
// Keys and touches

PvResultEnum FrameManager::OnKeyDown(int key)
{
    // Neither the capture nor the stack order matters for keys. Without an active frame they are
    // dropped, which counts as success.
    return mActiveFrame != nullptr ? mActiveFrame->OnKeyDown(key) : PV_OK;
}

PvResultEnum FrameManager::OnKeyUp(int key)
{
    return mActiveFrame != nullptr ? mActiveFrame->OnKeyUp(key) : PV_OK;
}

PvResultEnum FrameManager::OnChar(wchar_t character)
{
    return mActiveFrame != nullptr ? mActiveFrame->OnChar(character) : PV_OK;
}

namespace
{

// The first touch as the mouse position; false without touches.
bool FirstTouch(const std::vector<input::Touch>& touches, float* pos)
{
    // Without touches pos stays unwritten, so callers may read it only when the result is true.
    if (touches.empty())
    {
        return false;
    }
    pos[0] = touches[0].mX;
    pos[1] = touches[0].mY;
    return true;
}

} // namespace

PvResultEnum FrameManager::OnTouchesBegan(const std::vector<input::Touch>& touches)
{
    float pos[2];
    // An empty touch list is ignored and counts as success, here and in the two handlers below.
    return FirstTouch(touches, pos) ? OnMouseDown(pos, 1) : PV_OK;
}

PvResultEnum FrameManager::OnTouchesMoved(const std::vector<input::Touch>& touches)
{
    float pos[2];
    // A moving finger is pressed by nature, so it goes down the drag path and not the plain move
    // path.
    return FirstTouch(touches, pos) ? OnMouseDrag(pos) : PV_OK;
}

PvResultEnum FrameManager::OnTouchesEnded(const std::vector<input::Touch>& touches)
{
    float pos[2];
    return FirstTouch(touches, pos) ? OnMouseUp(pos, 1) : PV_OK;
}

} // namespace widget
