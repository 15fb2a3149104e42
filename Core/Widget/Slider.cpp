/*
 * Routes a slider's value changes through a listener that can refuse them before anything is
 * stored. CommitValue and DragValue ask the listener first and reach SetValue only on PV_OK. The
 * listener starts out as the slider itself, whose handlers pass the question to an optional
 * delegate and accept when there is none.
 */
#include "Core/Widget/Slider.h"

namespace widget
{

WidgetTypeId& Slider::ClassTypeId()
{
    static WidgetTypeId sId = WidgetTypeId::Derive(Widget::ClassTypeId());
    return sId;
}

Slider::Slider() : mSliderListener(this)
{
    mCapturesMouseOnPress = true;
    mInputEnabled = true;
}

PvResultEnum Slider::OnValueChanged(Slider* slider, float value)
{
    return mValueChanged ? mValueChanged->Invoke(slider, value) : PV_OK;
}

PvResultEnum Slider::OnValueDragged(Slider* slider, float value)
{
    return mValueDragged ? mValueDragged->Invoke(slider, value) : PV_OK;
}

PvResultEnum Slider::SetValue(float value, bool updateView)
{
    mValue = value;
    return updateView ? UpdateView() : PV_OK;
}

PvResultEnum Slider::CommitValue(float value, bool updateView)
{
    if (mSliderListener != nullptr)
    {
        // GetValue still returns the old value during this call; the new one is only in the
        // argument.
        if (PvResultEnum result = mSliderListener->OnValueChanged(this, value); result != PV_OK)
        {
            return result;
        }
    }
    return SetValue(value, updateView);
}

PvResultEnum Slider::DragValue(float value, bool updateView)
{
    if (mSliderListener != nullptr)
    {
        if (PvResultEnum result = mSliderListener->OnValueDragged(this, value); result != PV_OK)
        {
            return result;
        }
    }
    return SetValue(value, updateView);
}

} // namespace widget
