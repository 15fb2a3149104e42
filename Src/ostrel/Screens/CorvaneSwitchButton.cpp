/*
 * Cross-fades a switch between its normal, hover and selected pictures. init builds the pictures,
 * setSelected and OnStateChanged decide which of them take part in hit testing, and Update turns
 * the visual state and mSelected into levels from 0 to 1 that set the opacities and the scale. A
 * new selection therefore shows only as Update runs.
 */
#include "Src/ostrel/Screens/CorvaneSwitchButton.h"

#include "Core/Base/MathUtils.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Widget/WidgetHitTestListener.h"
#include "Src/ostrel/Screens/CorvaneButton.h"

CorvaneSwitchButton::CorvaneSwitchButton() : gui::GameControl(3) {}

widget::WidgetTypeId& CorvaneSwitchButton::ClassTypeId()
{
    static widget::WidgetTypeId sId = widget::WidgetTypeId::Derive(widget::Button::ClassTypeId());
    return sId;
}

PvResultEnum CorvaneSwitchButton::init(file::ImageContainer* layout, const std::wstring& normal,
                                       const std::wstring& hover, const std::wstring& selected,
                                       const std::wstring& decoration)
{
    if (PvResultEnum result = corvane::bindButton(*this, *this, *this, layout); result != PV_OK)
    {
        return result;
    }
    layer::ImageLayer* selectedPicture = nullptr;
    if (PvResultEnum result = CreateStateLayer(kSelected, selected, &selectedPicture);
        result != PV_OK)
    {
        return result;
    }
    if (selectedPicture != nullptr)
    {
        // setSelected changes only the listeners of the other two pictures, so this trap stays in
        // place whether the switch is selected or not.
        selectedPicture->mListener = GetTrapHitTestListener();
    }
    if (PvResultEnum result = CreateStateLayer(kNormal, normal, nullptr); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = CreateStateLayer(kHover, hover, nullptr); result != PV_OK)
    {
        return result;
    }
    AttachStateLayers();
    if (PvResultEnum result = AddImageLayerBelow(decoration, kInputNone, nullptr, nullptr);
        result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = OnStateChanged(kStateNormal); result != PV_OK)
    {
        return result;
    }
    // A step of 0 leaves the three levels at 0, so the hover and selected pictures start at
    // opacity 0 instead of flashing before the first real update.
    return Update(0.0f);
}

void CorvaneSwitchButton::setSelected(bool selected)
{
    mSelected = selected;
    layer::HitTestListener* listener =
        selected ? nullptr : static_cast<widget::WidgetHitTestListener*>(this);
    for (int index : {kNormal, kHover})
    {
        if (layer::ImageLayer* picture = GetStateLayer(index))
        {
            picture->mListener = listener;
        }
    }
}

PvResultEnum CorvaneSwitchButton::OnStateChanged(int state)
{
    corvane::pickHitPicture(*this, state, kNormal, kHover);
    return PV_OK;
}

PvResultEnum CorvaneSwitchButton::Update(float dt)
{
    const int state = GetVisualState();
    math::Approach(mHover, 3.0f * dt, state != kStateNormal ? 1.0f : 0.0f);
    math::Approach(mPress, 5.0f * dt, state == kStatePressed ? 1.0f : 0.0f);
    math::Approach(mSelection, 5.0f * dt, mSelected ? 1.0f : 0.0f);
    if (layer::ImageLayer* picture = GetStateLayer(kHover))
    {
        picture->mOpacity = mHover * (1.0f - mSelection);
    }
    if (layer::ImageLayer* picture = GetStateLayer(kNormal))
    {
        picture->mOpacity = (1.0f - mSelection) * corvane::normalOpacity(mHover);
    }
    if (layer::ImageLayer* picture = GetStateLayer(kSelected))
    {
        // The selected picture is opaque after a tenth of the fade: at 0.05 it has opacity 0.5,
        // from 0.1 on it has 1. The others fade over the whole range and are still near 0.9 by
        // then, so the button does not turn see-through halfway.
        picture->mOpacity = mSelection < 0.1f ? mSelection * 10.0f : 1.0f;
    }
    corvane::applyScale(*this, 1.0f + 0.1f * corvane::easedPress(mPress));
    return PV_OK;
}
