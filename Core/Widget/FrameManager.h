#pragma once

#include "Core/Base/DeferredDelete.h"
#include "Core/Base/Task.h"
#include "Core/Input/InputListener.h"
#include "Core/Widget/WidgetListener.h"

#include <vector>

namespace render
{
class Graphics;
}

namespace widget
{

class Frame;

// The root of the UI: the stack of frames on screen, bottom first, with the
// active frame (keys), the hovered frame and the mouse capture. It routes
// every mouse and key event, updates and draws the frames in stack order and
// applies the frame additions and removals queued during a tick at the end
// of its update. Frames enter only through AddFrame, AddModalFrame and the
// queue, so normal frames always lie below kept-above frames, and those
// below modal frames.
class FrameManager : public base::Task, public base::DeferredDeleteManager
{
public:
    enum Mode
    {
        kNormal = 0,
        kAbove = 1, // kept above every normal frame
        kModal = 2, // on top; mouse events never reach the frames below
    };

    struct FrameRecord
    {
        Frame* mFrame = nullptr;
        int mMode = kNormal;
    };

    FrameManager();
    // Flushes the deferred deletions and deletes the child tasks (running
    // dialog effects). Frames still in the stack are not deleted; they are
    // only told they have no manager any more.
    ~FrameManager() override;

    // Stack. The deferred forms queue the change for the end of the next
    // update; everything the program does while handling input or updating
    // uses them.
    PvResultEnum AddFrame(Frame* frame, bool above, bool activate, bool deferred);
    PvResultEnum AddModalFrame(Frame* frame, bool deferred);
    PvResultEnum RemoveFrame(Frame* frame, bool destroy, bool deferred);
    // Teardown: every frame leaves the stack (with recursive its widgets are
    // taken out, with destroy it is deleted); the active and hovered frame
    // and the capture are dropped without notifications.
    PvResultEnum RemoveAllFrames(bool destroy, bool recursive);
    PvResultEnum SetActiveFrame(Frame* frame);
    PvResultEnum SetHoverFrame(Frame* frame);

    // Mouse capture: while set, mouse events go to the captured widget's
    // listener, converted into the capture layer's parent space (relative) or
    // its own space.
    PvResultEnum BeginCapture(const MouseCapture& capture);
    PvResultEnum EndCapture(bool refreshHover);
    // Replays the last mouse move, so that the hover matches the pointer.
    PvResultEnum RefreshHover();

    // The frames' widgets, then the queued additions and removals, then the
    // deferred deletions.
    PvResultEnum Update(float dt) override;
    PvResultEnum Draw(render::Graphics* graphics);

    // Input, in canvas coordinates (pos points to x, y).
    PvResultEnum OnMouseDown(const float* pos, int button);
    PvResultEnum OnMouseUp(const float* pos, int button);
    PvResultEnum OnMouseDoubleClick(const float* pos, int button);
    PvResultEnum OnMouseMove(const float* pos);
    PvResultEnum OnMouseDrag(const float* pos);
    PvResultEnum OnMouseWheel(const float* pos, int delta);
    PvResultEnum OnKeyDown(int key);
    PvResultEnum OnKeyUp(int key);
    PvResultEnum OnChar(wchar_t character);
    // The first touch acts as the mouse with the left button.
    PvResultEnum OnTouchesBegan(const std::vector<input::Touch>& touches);
    PvResultEnum OnTouchesMoved(const std::vector<input::Touch>& touches);
    PvResultEnum OnTouchesEnded(const std::vector<input::Touch>& touches);

    // A frame being deleted: out of the stack and the queues, no longer
    // active or hovered, and no capture into it. No notifications.
    void ForgetFrame(Frame* frame);

    Frame* GetActiveFrame() const { return mActiveFrame; }
    Frame* GetHoverFrame() const { return mHoverFrame; }
    const std::vector<FrameRecord>& GetFrames() const { return mFrames; }
    const MouseCapture& GetCapture() const { return mCapture; }
    bool IsInStack(const Frame* frame) const;

private:
    struct PendingAddition
    {
        Frame* mFrame = nullptr;
        int mMode = kNormal;
        bool mActivate = false;
    };
    struct PendingRemoval
    {
        Frame* mFrame = nullptr;
        bool mDestroy = false;
    };

    int FindFrame(const Frame* frame) const;
    // Enters the record at the place its mode asks for.
    void Insert(Frame* frame, int mode);
    PvResultEnum Attach(Frame* frame, bool activate);
    // The event to the captured widget's listener; handled says whether a
    // capture was set.
    template <class Call>
    PvResultEnum RouteToCapture(const float* pos, bool* handled, Call call);
    // The frames from the top down until one consumed the event or a modal
    // frame was tried.
    template <class HitTest>
    PvResultEnum RouteToFrames(HitTest hitTest, bool* consumed);
    PvResultEnum RouteHover(const float* pos, bool drag);

    Frame* mActiveFrame = nullptr;
    Frame* mHoverFrame = nullptr;
    std::vector<FrameRecord> mFrames;
    std::vector<PendingAddition> mPendingAdditions;
    std::vector<PendingRemoval> mPendingRemovals;
    MouseCapture mCapture;
    float mLastMouseX = 0.0f;
    float mLastMouseY = 0.0f;
};

} // namespace widget
