/*
 * Cuts the skip button's frame and face from its layout, labels it and centres it on the frame.
 * Hit test and hover come from the HUDLayerButton base.
 */
#include "Src/ostrel/Hud/TutorialButton.h"

#include "Core/File/ImageContainer.h"
#include "Src/ostrel/Content/LayoutEntries.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Hud/HUDWindow.h"

std::unique_ptr<TutorialButton> TutorialButton::create(const HudContext* context)
{
    std::unique_ptr<file::ImageContainer> layout = openUiLayout(kLayout);
    std::unique_ptr<OstrelFrameEntry> frame(
        createFrameEntryFromLayer(layout.get(), L"button/b4_over"));
    std::unique_ptr<OstrelFrameEntry> face(
        createFrameEntryFromLayer(layout.get(), L"button/b4_normal"));
    // frame and face are freed when create returns, so the button must not keep these pointers
    // beyond its constructor.
    auto button = std::make_unique<TutorialButton>(
        context, frame.get(), face.get(), LocalStrings::Instance()->get(L"tutorial_skip_label"));
    // The button stands at the centre of its frame.
    const auto& rect = frame->mRect;
    // A frame at x = 100, 60 wide, puts the button at x = 130.
    button->SetPosition(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0.0f);
    return button;
}

TutorialButton::TutorialButton(const HudContext* context, OstrelFrameEntry* frame,
                               OstrelFrameEntry* face, const std::wstring& label)
    : HUDLayerButton(context, frame, face, label)
{
}
