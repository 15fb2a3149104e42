/*
 * Draws a push button that fades between two pictures and shrinks when pressed, with the shared
 * steps kept as free functions. OnStateChanged switches at once which picture takes the pointer,
 * while Update moves two fractions toward the visual state and derives opacity and scale from
 * them. init has to run first, since it creates the pictures; until then the picture steps are
 * skipped.
 */
#include "Src/ostrel/Screens/CorvaneButton.h"

#include "Core/Base/MathUtils.h"
#include "Core/Layer/ImageLayer.h"

namespace corvane
{

float normalOpacity(float hover)
{
    // At 0.95 the result is 0.5 and at 1 it is 0. Staying opaque until late keeps the background
    // from showing through two half-faded pictures.
    return hover <= 0.9f ? 1.0f : 1.0f - (hover - 0.9f) * 10.0f;
}

float easedPress(float press)
{
    // Gives 0, 0.5 and 1 for presses of 0, 0.5 and 1, flat at both ends so the motion starts and
    // stops softly.
    return (1.0f - math::Cos(math::kPi * press)) * 0.5f;
}

void applyScale(gui::GameControl& control, float scale)
{
    // The depth scale stays 1: a flat control has no depth, and a zero there
    // would make every point converted into the control's space undefined.
    if (control.mScaleX != scale || control.mScaleY != scale)
    {
        control.SetScale(scale, scale, 1.0f);
    }
}

PvResultEnum bindButton(gui::GameControl& control, widget::Button& button,
                        widget::ButtonMediator& mediator, file::ImageContainer* layout)
{
    // Attached before the layout is bound, so a failure here returns with the control's layer and
    // layout still unset.
    if (PvResultEnum result = mediator.Attach(&button, false); result != PV_OK)
    {
        return result;
    }
    button.SetLayer(&control, false, false);
    return control.Init(layout, &button, static_cast<widget::WidgetHitTestListener*>(&mediator),
                        nullptr, false);
}

void pickHitPicture(const gui::GameControl& control, int state, int normal, int hover)
{
    // Hover and press both count as not idle, and the two flags are opposites, so the pictures
    // never both take the pointer.
    const bool idle = state == widget::Button::kStateNormal;
    if (layer::ImageLayer* picture = control.GetStateLayer(normal))
    {
        picture->mHitTestable = idle;
    }
    if (layer::ImageLayer* picture = control.GetStateLayer(hover))
    {
        picture->mHitTestable = !idle;
    }
}

} // namespace corvane

CorvaneButton::CorvaneButton() : gui::GameControl(2) {}

widget::WidgetTypeId& CorvaneButton::ClassTypeId()
{
    static widget::WidgetTypeId sId = widget::WidgetTypeId::Derive(widget::Button::ClassTypeId());
    return sId;
}

PvResultEnum CorvaneButton::init(file::ImageContainer* layout, const std::wstring& normal,
                                 const std::wstring& over, const std::wstring& decoration)
{
    if (PvResultEnum result = corvane::bindButton(*this, *this, *this, layout); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = CreateStateLayer(kNormal, normal, nullptr); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = CreateStateLayer(kOver, over, nullptr); result != PV_OK)
    {
        return result;
    }
    AttachStateLayers();
    if (PvResultEnum result = AddImageLayerBelow(decoration, kInputNone, nullptr, nullptr);
        result != PV_OK)
    {
        return result;
    }
    // Called by hand because no state change has happened yet; it leaves only the normal picture
    // hit-testable.
    return OnStateChanged(kStateNormal);
}

PvResultEnum CorvaneButton::OnStateChanged(int state)
{
    corvane::pickHitPicture(*this, state, kNormal, kOver);
    return PV_OK;
}

PvResultEnum CorvaneButton::Update(float dt)
{
    const int state = GetVisualState();
    // A press also aims at 1, so the over picture stays while the button is held. With dt at 1/60
    // each step is 0.05, a full fade in 20 frames.
    math::Approach(mHover, 3.0f * dt, state != kStateNormal ? 1.0f : 0.0f);
    math::Approach(mPress, 5.0f * dt, state == kStatePressed ? 1.0f : 0.0f);
    if (layer::ImageLayer* picture = GetStateLayer(kOver))
    {
        picture->mOpacity = mHover;
    }
    if (layer::ImageLayer* picture = GetStateLayer(kNormal))
    {
        picture->mOpacity = corvane::normalOpacity(mHover);
    }
    // A full press gives 0.95 and a half press 0.975.
    corvane::applyScale(*this, 1.0f - 0.05f * corvane::easedPress(mPress));
    return PV_OK;
}
