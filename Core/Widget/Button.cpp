/*
 * Turns hover, press, release and input-lock events into a button's visual state and its click. A
 * ButtonMediator attached to a button receives the events, and ChangeState is where the state gets
 * written. A press leads to a mouse capture; the release ends it, settles the look and, over the
 * button, calls Click. Attach links the two objects, and the button's destructor undoes the link.
 */
#include "Core/Widget/Button.h"

#include "Core/Widget/FrameManager.h"

namespace widget
{

// ---------------------------------------------------------------------------
// Button

WidgetTypeId& Button::ClassTypeId()
{
    static WidgetTypeId sId = WidgetTypeId::Derive(Widget::ClassTypeId());
    return sId;
}

Button::Button()
{
    mCapturesMouseOnPress = true;
    mInputEnabled = true;
}

Button::~Button()
{
    // The mediator stops being the listener before it can be deleted; a different listener stays
    // as it is.
    if (mListener == mMediator)
    {
        SetListener(nullptr, false);
    }
    if (mOwnsMediator)
    {
        delete mMediator;
    }
    mMediator = nullptr;
}

PvResultEnum Button::Click()
{
    if (mClickDelegate)
    {
        // A failing delegate keeps the listener from hearing of the click.
        if (PvResultEnum result = mClickDelegate->Invoke(this); result != PV_OK)
        {
            return result;
        }
    }
    return mButtonListener != nullptr ? mButtonListener->OnButtonClick(this) : PV_OK;
}

// ---------------------------------------------------------------------------
// ButtonMediator

PvResultEnum ButtonMediator::Attach(Button* button, bool owns)
{
    WidgetMediator::mWidget = button;
    WidgetHitTestListener::mWidget = button;
    if (button == nullptr)
    {
        return PV_OK;
    }
    // The new listener replaces the old mediator before that one is deleted. Attaching the same
    // mediator again deletes nothing and just updates the ownership.
    button->SetListener(this, true);
    if (button->mOwnsMediator && button->mMediator != this)
    {
        delete button->mMediator;
    }
    button->mMediator = this;
    button->mOwnsMediator = owns;
    return PV_OK;
}

PvResultEnum ButtonMediator::ChangeState(int state)
{
    Button* button = GetButton();
    if (button == nullptr || state == button->mVisualState)
    {
        return PV_OK;
    }
    // An override still sees the old state in mVisualState while it handles the new one.
    if (PvResultEnum result = OnStateChanged(state); result != PV_OK)
    {
        return result;
    }
    button->mVisualState = state;
    return PV_OK;
}

PvResultEnum ButtonMediator::HandleMouseDown(const math::Point3& point, int button)
{
    return ChangeState(Button::kStatePressed);
}

PvResultEnum ButtonMediator::OnHoverChanged(bool hovered)
{
    Button* button = GetButton();
    if (button == nullptr)
    {
        return PV_OK;
    }
    int state = Button::kStateNormal;
    if (hovered && !button->IsLocked())
    {
        // A pressed button dragged off and back goes 2, 0, 2: the capture tells a return from a
        // plain hover, which gives 1.
        state = button->IsCaptured() ? Button::kStatePressed : Button::kStateHover;
    }
    return ChangeState(state);
}

PvResultEnum ButtonMediator::OnInputLockChanged(bool locked)
{
    Button* button = GetButton();
    if (button == nullptr)
    {
        return PV_OK;
    }
    if (locked)
    {
        return ChangeState(Button::kStateNormal);
    }
    return ChangeState(button->IsHovered() ? Button::kStateHover : Button::kStateNormal);
}

PvResultEnum ButtonMediator::OnCaptureMouseUp(const MouseCapture& capture,
                                              const math::Point3& point, int buttonCode)
{
    Button* button = GetButton();
    if (button == nullptr)
    {
        return PV_OK;
    }
    if (FrameManager* manager = button->GetFrameManager(); manager != nullptr)
    {
        // Must come before the IsHovered test, which otherwise could go by the hover state from
        // before the release.
        if (PvResultEnum result = manager->EndCapture(true); result != PV_OK)
        {
            return result;
        }
    }
    if (!button->IsHovered())
    {
        return ChangeState(Button::kStateNormal);
    }
    if (PvResultEnum result = ChangeState(Button::kStateHover); result != PV_OK)
    {
        return result;
    }
    return button->Click();
}

PvResultEnum ButtonMediator::GetCapture(const math::Point3& point, MouseCapture* capture)
{
    Button* button = GetButton();
    capture->mWidget = button;
    capture->mLayer = button != nullptr ? button->GetLayer() : nullptr;
    capture->mGrabPoint = point;
    capture->mRelative = true;
    return PV_OK;
}

} // namespace widget
