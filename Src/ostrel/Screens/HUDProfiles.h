#pragma once

#include "Src/ostrel/Screens/HUDButtonWindow.h"

#include <string>

// The screen on which the player picks, creates, renames and deletes
// profiles, on the layout "ostrel/data/profiles". Five slots: the text
// anchor "profile<i>" shows the i-th profile's name or "empty_profile", and
// the slot button "p<i>" is shown only on the current profile's slot. A
// press inside a slot's text selects that profile at once; "delete" asks
// first, in the board's modal slot.
class HUDProfiles : public HUDButtonWindow
{
public:
    static constexpr int kSlots = 5;

    explicit HUDProfiles(const HudContext* context);

    // The slot texts and buttons from the current profile list.
    void refresh() override;
    // The buttons only.
    void onMouseMove(int x, int y) override;
    // The buttons' press, then the slot selection.
    void onMouseDown(int x, int y) override;
    // The button's name; "delete" opens the deletion confirmation when a
    // profile is current.
    std::wstring buttonNameAt(int x, int y) override;

private:
    void selectAt(int x, int y);
};

// The profile index an anchor key stands for: "profile<i>" is i - 1; -1 for
// every other key.
int profileSlotOfAnchor(const std::wstring& key);
