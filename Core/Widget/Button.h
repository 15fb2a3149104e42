#pragma once

#include "Core/Base/Delegate.h"
#include "Core/Base/SharedRef.h"
#include "Core/Widget/Widget.h"
#include "Core/Widget/WidgetHitTestListener.h"
#include "Core/Widget/WidgetListener.h"

namespace widget
{

class Button;
class ButtonMediator;

class ButtonListener
{
public:
    virtual ~ButtonListener() = default;
    virtual PvResultEnum OnButtonClick(Button* button) { return PV_OK; }
};

// A widget that captures the mouse on press and clicks when the release
// lands on it. Its look follows the visual state its mediator keeps.
class Button : public Widget
{
public:
    enum State
    {
        kStateNormal = 0,
        kStateHover = 1,
        kStatePressed = 2,
    };
    using ClickDelegate = base::Delegate1<Button*, PvResultEnum>;

    Button();
    // Deletes an owned mediator.
    ~Button() override;

    WidgetTypeId& GetTypeId() override { return ClassTypeId(); }
    static WidgetTypeId& ClassTypeId();
    // The click delegate, then the listener.
    virtual PvResultEnum Click();

    ButtonMediator* GetMediator() const { return mMediator; }
    ButtonListener* GetButtonListener() const { return mButtonListener; }
    void SetButtonListener(ButtonListener* listener) { mButtonListener = listener; }
    void SetClickDelegate(ClickDelegate* delegate) { mClickDelegate.Reset(delegate); }
    int GetVisualState() const { return mVisualState; }

protected:
    ButtonMediator* mMediator = nullptr;
    bool mOwnsMediator = false;
    ButtonListener* mButtonListener = nullptr;
    base::SharedRef<ClickDelegate> mClickDelegate;
    int mVisualState = kStateNormal;

    friend class ButtonMediator;
};

// The widget a mediator drives.
class WidgetMediator
{
public:
    Widget* mWidget = nullptr;
};

// Drives a button: it is the button's listener and its hit-test part goes on
// the button's layers. It runs the state machine normal / hover / pressed and
// tells OnStateChanged about every change; a failing OnStateChanged keeps the
// old state.
class ButtonMediator : public WidgetMediator, public WidgetListener, public WidgetHitTestListener
{
public:
    PvResultEnum OnHoverChanged(bool hovered) override;
    PvResultEnum OnInputLockChanged(bool locked) override;
    // Ends the capture with a hover refresh, then clicks when the pointer is
    // still on the button.
    PvResultEnum OnCaptureMouseUp(const MouseCapture& capture, const math::Point3& point,
                                  int button) override;
    PvResultEnum HandleMouseDown(const math::Point3& point, int button) override;
    // The button, its root layer, the press point, relative.
    PvResultEnum GetCapture(const math::Point3& point, MouseCapture* capture) override;

    virtual PvResultEnum Attach(Button* button, bool owns);
    virtual PvResultEnum OnStateChanged(int state) { return PV_OK; }

    Button* GetButton() const { return static_cast<Button*>(WidgetMediator::mWidget); }

protected:
    PvResultEnum ChangeState(int state);
};

} // namespace widget
