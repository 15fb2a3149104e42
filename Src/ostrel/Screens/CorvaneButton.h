#pragma once

#include "Core/Widget/Button.h"
#include "Framework/GameControl.h"

#include <string>

namespace file
{
class ImageContainer;
}

// How the skinned buttons move between their pictures.
namespace corvane
{
// The normal picture stays opaque until the over picture is 0.9 in, then
// vanishes during the last tenth of its fade.
float normalOpacity(float hover);
// 0 to 1 eased by a cosine: the share of a press's size change at press
// fraction p.
float easedPress(float press);
// Sets the control's scale (s, s) unless it already has it.
void applyScale(gui::GameControl& control, float scale);
// The first steps of every skinned button: the control becomes the button's
// mediator and root layer and binds to the layout, its pictures listening
// through the mediator.
PvResultEnum bindButton(gui::GameControl& control, widget::Button& button,
                        widget::ButtonMediator& mediator, file::ImageContainer* layout);
// The normal picture takes the pointer in the normal state, the hover
// picture in hover and press.
void pickHitPicture(const gui::GameControl& control, int state, int normal, int hover);
} // namespace corvane

// A push button drawn from layout pictures: the over picture cross-fades in
// on hover (1/3 s), the button shrinks to 0.95 while pressed (0.2 s), and a
// decoration picture is drawn behind both. The control is its own root layer
// and its own mediator.
class CorvaneButton : public gui::GameControl, public widget::Button, public widget::ButtonMediator
{
public:
    enum StatePicture
    {
        kNormal = 0,
        kOver = 1,
    };

    CorvaneButton();

    widget::WidgetTypeId& GetTypeId() override { return ClassTypeId(); }
    static widget::WidgetTypeId& ClassTypeId();

    // The first failing step is returned; what was built stays.
    PvResultEnum init(file::ImageContainer* layout, const std::wstring& normal,
                      const std::wstring& over, const std::wstring& decoration);

    // The normal picture takes the pointer in the normal state, the over
    // picture in hover and press.
    PvResultEnum OnStateChanged(int state) override;
    // The fades and the press shrink.
    PvResultEnum Update(float dt) override;

    float getHoverFraction() const { return mHover; }
    float getPressFraction() const { return mPress; }

private:
    float mHover = 0.0f;
    float mPress = 0.0f;
};
