#pragma once

#include "Src/ostrel/Hud/HUDLayerButton.h"
#include "Src/ostrel/Ports/SkipButton.h"

#include <memory>

struct HudContext;

// The tutorial's skip button: the layer button of the layout
// "ostrel/data/tutorial/skip", its lit frame "button/b4_over" (the hit box)
// under the face "button/b4_normal", labelled "tutorial_skip_label".
class TutorialButton : public HUDLayerButton, public SkipButton
{
public:
    static constexpr const wchar_t* kLayout = L"ostrel/data/tutorial/skip";

    // The button of the layout; without the layout it has no pictures and
    // no hit box.
    static std::unique_ptr<TutorialButton> create(const HudContext* context);
    TutorialButton(const HudContext* context, OstrelFrameEntry* frame, OstrelFrameEntry* face,
                   const std::wstring& label);

    // SkipButton
    bool hitTest(int x, int y) override { return HUDLayerButton::hitTest(x, y); }
    void updateHover(int x, int y) override { HUDLayerButton::updateHover(x, y); }
    void animateHover(float dt) override { HUDLayerButton::animateHover(dt); }
    layer::Layer* getLayer() override { return this; }
};
