#pragma once

#include "Core/Base/Delegate.h"
#include "Core/Base/SharedRef.h"
#include "Core/Widget/Widget.h"

namespace widget
{

class Slider;

// Hears about a slider's value before it changes; a non-zero answer vetoes
// the change.
class SliderListener
{
public:
    virtual ~SliderListener() = default;
    // A committed change (release, click).
    virtual PvResultEnum OnValueChanged(Slider* slider, float value) { return PV_OK; }
    // A change while dragging.
    virtual PvResultEnum OnValueDragged(Slider* slider, float value) { return PV_OK; }
};

// A float value with a range. The range is not enforced here: the look that
// derives from the slider maps positions into it. By default the slider is
// its own listener and forwards to its two delegates.
class Slider : public Widget, public SliderListener
{
public:
    using ValueDelegate = base::Delegate2<Slider*, float, PvResultEnum>;

    Slider();

    WidgetTypeId& GetTypeId() override { return ClassTypeId(); }
    static WidgetTypeId& ClassTypeId();
    // Refreshes the look after a value change.
    virtual PvResultEnum UpdateView() { return PV_OK; }

    PvResultEnum OnValueChanged(Slider* slider, float value) override;
    PvResultEnum OnValueDragged(Slider* slider, float value) override;

    // Stores the value without telling anyone.
    PvResultEnum SetValue(float value, bool updateView);
    // The listener first; its veto keeps the old value and the view.
    PvResultEnum CommitValue(float value, bool updateView);
    PvResultEnum DragValue(float value, bool updateView);

    void SetSliderListener(SliderListener* listener) { mSliderListener = listener; }
    void SetValueChangedDelegate(ValueDelegate* delegate) { mValueChanged.Reset(delegate); }
    void SetValueDraggedDelegate(ValueDelegate* delegate) { mValueDragged.Reset(delegate); }
    float GetValue() const { return mValue; }
    float GetMinimum() const { return mMinimum; }
    float GetMaximum() const { return mMaximum; }
    void SetRange(float minimum, float maximum)
    {
        mMinimum = minimum;
        mMaximum = maximum;
    }

protected:
    SliderListener* mSliderListener;
    base::SharedRef<ValueDelegate> mValueChanged;
    base::SharedRef<ValueDelegate> mValueDragged;
    float mMinimum = 0.0f;
    float mMaximum = 1.0f;
    float mValue = 0.0f;
};

} // namespace widget
