#pragma once

#include "Core/Widget/Button.h"
#include "Framework/GameControl.h"

#include <string>

namespace file
{
class ImageContainer;
}

// A button that can be shown selected; a selected switch swallows presses,
// so of a pair used as radio buttons only the unselected one can be clicked.
// It grows to 1.1 while pressed.
class CorvaneSwitchButton : public gui::GameControl,
                            public widget::Button,
                            public widget::ButtonMediator
{
public:
    enum StatePicture
    {
        kSelected = 0,
        kNormal = 1,
        kHover = 2,
    };

    CorvaneSwitchButton();

    widget::WidgetTypeId& GetTypeId() override { return ClassTypeId(); }
    static widget::WidgetTypeId& ClassTypeId();

    // The first failing step is returned; what was built stays.
    PvResultEnum init(file::ImageContainer* layout, const std::wstring& normal,
                      const std::wstring& hover, const std::wstring& selected,
                      const std::wstring& decoration);
    // A selected switch takes its normal and hover pictures off the pointer.
    void setSelected(bool selected);
    bool isSelected() const { return mSelected; }

    PvResultEnum OnStateChanged(int state) override;
    PvResultEnum Update(float dt) override;

private:
    bool mSelected = false;
    float mHover = 0.0f;
    float mPress = 0.0f;
    float mSelection = 0.0f;
};
