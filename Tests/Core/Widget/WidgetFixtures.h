/*
 * Supplies widgets, boards and listeners that do little more than write the events they hear into
 * a log shared by the whole test, plus short helpers that feed pointer input to a frame manager.
 * Entries have the form "name:event", so a test can compare the full sequence across several
 * objects in one go. A box widget joins two listeners, one for widget events and one for hits on
 * its rectangle, under a single name. A board overrides the handlers itself and needs no listener.
 * The log is borrowed everywhere and must outlive the objects that write to it.
 */
#pragma once

#include "Core/Layer/RectHitLayer.h"
#include "Core/Widget/BaseBoard.h"
#include "Core/Widget/FrameManager.h"
#include "Core/Widget/Widget.h"
#include "Core/Widget/WidgetHitTestListener.h"
#include "Core/Widget/WidgetListener.h"

#include <string>
#include <vector>

namespace test
{

using EventLog = std::vector<std::string>;

// A widget listener that writes what it hears as "name:event".
class LoggingWidgetListener : public widget::WidgetListener
{
public:
    LoggingWidgetListener(std::string name, EventLog* log) : mName(std::move(name)), mLog(log) {}

    PvResultEnum Log(const std::string& event)
    {
        mLog->push_back(mName + ":" + event);
        return PV_OK;
    }
    PvResultEnum Update(float) override { return Log("update"); }
    PvResultEnum OnAttachToFrame() override { return Log("attachFrame"); }
    // Writes the entry first and then returns a result the test can choose, so a refused detach is
    // still visible in the log.
    PvResultEnum OnDetachFromFrame() override
    {
        Log("detachFrame");
        return mDetachFrameResult;
    }
    PvResultEnum OnAttachToManager() override { return Log("attachManager"); }
    PvResultEnum OnDetachFromManager() override { return Log("detachManager"); }
    PvResultEnum OnHoverChanged(bool v) override { return Log(v ? "hover" : "unhover"); }
    PvResultEnum OnHoverWithinChanged(bool v) override { return Log(v ? "within" : "unwithin"); }
    PvResultEnum OnInputLockChanged(bool v) override { return Log(v ? "locked" : "unlocked"); }
    // The key code becomes part of the entry, so key 13 is logged as "key13".
    PvResultEnum OnKeyDown(int key) override { return Log("key" + std::to_string(key)); }
    PvResultEnum OnChar(wchar_t c) override { return Log("char" + std::to_string(int(c))); }

    std::string mName;
    EventLog* mLog;
    PvResultEnum mDetachFrameResult = PV_OK;
};

// A hit-test listener that logs the handlers reached.
class LoggingHitTestListener : public widget::WidgetHitTestListener
{
public:
    LoggingHitTestListener(widget::Widget* widget, std::string name, EventLog* log)
        : widget::WidgetHitTestListener(widget), mName(std::move(name)), mLog(log)
    {
    }
    PvResultEnum Log(const std::string& event)
    {
        mLog->push_back(mName + ":" + event);
        return PV_OK;
    }
    PvResultEnum HandleMouseDown(const math::Point3&, int button) override
    {
        return Log("press" + std::to_string(button));
    }
    PvResultEnum HandleMouseUp(const math::Point3&, int) override { return Log("release"); }
    PvResultEnum HandleMouseMove(const math::Point3&) override { return Log("move"); }
    PvResultEnum HandleMouseDrag(const math::Point3&) override { return Log("drag"); }
    // The delta is part of the entry here, while a board logs a plain "wheel" for the same event.
    PvResultEnum HandleMouseWheel(const math::Point3&, int16_t delta) override
    {
        return Log("wheel" + std::to_string(delta));
    }

    std::string mName;
    EventLog* mLog;
};

// A widget over an owned rectangle at (x, y) that hears its own events.
class BoxWidget : public widget::Widget
{
public:
    // The name is copied rather than moved, because both listeners need it. The hit part receives
    // this while the box is still being built, but the widget base is complete by then.
    BoxWidget(std::string name, EventLog* log, float x, float y, float w, float h)
        : mListenerPart(name, log), mHitPart(this, name, log)
    {
        auto* rect = new layer::RectHitLayer;
        // The rectangle starts at the layer's own origin and the position goes into the layer. So
        // x and y are measured in the parent's space, and children of the box move with it.
        rect->mRect = {0.0f, 0.0f, w, h};
        // mRect is written directly, so the box kept for it has to be marked out of date by hand.
        rect->mLocalBoxValid = false;
        rect->SetPosition(x, y, 0.0f);
        rect->mListener = &mHitPart;
        // True hands the new layer to the widget, which then deletes it.
        SetLayer(rect, true, false);
        // The listener is a member of this object and the false leaves out the draw hooks.
        SetListener(&mListenerPart, false);
    }
    // Opens up the inherited setting, so that a test can make a press on this box begin a mouse
    // capture.
    void SetCapturesOnPress(bool value) { mCapturesMouseOnPress = value; }

    LoggingWidgetListener mListenerPart;
    LoggingHitTestListener mHitPart;
};

// A screen covering (x, y, w, h) that logs what reaches it.
class LoggingBoard : public widget::BaseBoard
{
public:
    // The default area is 100 by 100 at the origin. Tests that give no size rely on (10, 10) being
    // inside it and (500, 500) outside.
    LoggingBoard(std::string name, EventLog* log, float x = 0.0f, float y = 0.0f, float w = 100.0f,
                 float h = 100.0f)
        : mName(std::move(name)), mLog(log)
    {
        // Sets just the area that reacts to the pointer. It doesn't shift the children, so their
        // positions still count from the origin and not from x and y.
        SetHitRect({x, y, w, h});
    }
    ~LoggingBoard() override
    {
        // Stays null unless a test sets it after construction to watch for the deletion.
        if (mDeleted != nullptr)
        {
            *mDeleted = true;
        }
    }
    PvResultEnum Log(const std::string& event)
    {
        mLog->push_back(mName + ":" + event);
        return PV_OK;
    }
    // None of these overrides calls the base version, so logging and returning PV_OK is all a
    // board does for them.
    PvResultEnum Update(float) override { return Log("update"); }
    PvResultEnum OnActivate() override { return Log("activate"); }
    PvResultEnum OnDeactivate() override { return Log("deactivate"); }
    PvResultEnum OnAttachToManager() override { return Log("attachManager"); }
    PvResultEnum OnDetachFromManager() override { return Log("detachManager"); }
    PvResultEnum OnHoverChanged(bool v) override { return Log(v ? "hover" : "unhover"); }
    PvResultEnum OnHoverWithinChanged(bool v) override { return Log(v ? "within" : "unwithin"); }
    PvResultEnum HandleMouseDown(const math::Point3&, int button) override
    {
        return Log("press" + std::to_string(button));
    }
    PvResultEnum HandleMouseUp(const math::Point3&, int) override { return Log("release"); }
    PvResultEnum HandleMouseMove(const math::Point3&) override { return Log("move"); }
    PvResultEnum HandleMouseWheel(const math::Point3&, int16_t) override { return Log("wheel"); }
    PvResultEnum OnKeyDown(int key) override { return Log("key" + std::to_string(key)); }

    std::string mName;
    EventLog* mLog;
    bool* mDeleted = nullptr;
};

// Button 1 is the default, which is why plain presses show up as "press1" in the logs.
inline PvResultEnum Press(widget::FrameManager& manager, float x, float y, int button = 1)
{
    const float pos[2] = {x, y};
    return manager.OnMouseDown(pos, button);
}

inline PvResultEnum Release(widget::FrameManager& manager, float x, float y, int button = 1)
{
    const float pos[2] = {x, y};
    return manager.OnMouseUp(pos, button);
}

inline PvResultEnum Move(widget::FrameManager& manager, float x, float y)
{
    const float pos[2] = {x, y};
    return manager.OnMouseMove(pos);
}

// Dragging has its own entry point in the manager, apart from plain moves.
inline PvResultEnum Drag(widget::FrameManager& manager, float x, float y)
{
    const float pos[2] = {x, y};
    return manager.OnMouseDrag(pos);
}

} // namespace test
