#pragma once

#include "Src/ostrel/Screens/HUDButtonWindow.h"

#include <string>

class OstrelFrameEntry;

// The profile-name entry above the map (pass 1), on the layout
// "ostrel/data/mm": in screen state 14 it names a new profile, in 15 it
// renames the current one. The name is typed into the field "input" and
// copied to the controller as it changes; the second button (ok) is shown
// only while the name is not empty and no profile has it yet.
class HUDModalInput : public HUDButtonWindow
{
public:
    static constexpr int kNewProfile = 14;
    static constexpr int kRenameProfile = 15;
    static constexpr size_t kMaxNameLength = 16;

    explicit HUDModalInput(const HudContext* context);

    // The base, the buttons, then the name in main_32_2 left-aligned in the
    // field; without a field no name is drawn.
    void draw(render::Graphics* graphics) override;
    // The buttons only.
    void onMouseMove(int x, int y) override;
    // Appends a character main_32_2 can draw, except a space, while the
    // name is shorter than 16 characters.
    void onChar(int character) override;
    // Backspace (8) takes the last character off.
    void onKeyDown(int key) override;
    // The button's name, after the profile actions of "ok" and "cancel".
    // On "ok" the entry closes itself, which deletes it before this returns.
    std::wstring buttonNameAt(int x, int y) override;

    const std::wstring& getName() const { return mName; }

    OstrelFrameEntry* mInput = nullptr; // the field, owned by the image entries
    std::wstring mName;

private:
    // Copies the name to the controller and shows ok when it is acceptable.
    void nameChanged();
    bool isAcceptable() const;
};
