#pragma once

#include "Src/ostrel/Hud/HUDWindow.h"

#include <memory>
#include <string>
#include <vector>

class HUDButtonOver;

// A window whose buttons are the labelled buttons of its layout's groups
// rather than the plain layout buttons: the modal windows, the menus and
// the profiles screen. The window keeps its layout open and lets it go with
// itself.
//
// By default it draws its base, then its own buttons; its update copies the
// board's pointer and animates the buttons; presses, releases and moves go
// to the buttons; a click is answered from the own buttons alone.
class HUDButtonWindow : public HUDWindow
{
public:
    explicit HUDButtonWindow(const HudContext* context);
    ~HUDButtonWindow() override;

    void draw(render::Graphics* graphics) override;
    void update(float dt) override;
    void onMouseMove(int x, int y) override;
    void onMouseUp(int x, int y) override;
    void onMouseDown(int x, int y) override;
    // The name of the first own button hit, after the click sound; "" (and
    // silence) when none.
    std::wstring buttonNameAt(int x, int y) override;

    // The first own button of that click name; null when none.
    HUDButtonOver* findOwnButton(const std::wstring& name) const;
    // The own button at that place in the list; null past its end.
    HUDButtonOver* ownButton(size_t index) const;

    std::vector<std::unique_ptr<HUDButtonOver>> mOwnButtons; // in group name order

protected:
    // The menus' reader: the root layers as image entries sorted by their
    // index, one labelled button per group directly inside "button" and the
    // anchors directly inside "text". With large labels every button draws
    // in the title font, else only "b2_play" does and the others in
    // main_42_3. A layout that cannot be opened leaves the window empty,
    // with one log line.
    void loadMenuLayout(const std::wstring& layout, bool largeLabels);
    // The modal windows' reader: the layout "ostrel/data/mm" as a window
    // reads it, without its plain buttons, with a labelled button per group
    // ("b2_play" in the title font, the others in main_42_3). A layout with
    // fewer than the two groups a dialog needs is logged once; the missing
    // buttons are absent.
    void loadModalLayout();
    // One labelled button per group directly inside "button" of the open
    // layout, in name order, labelled with the localised group name.
    void readGroupButtons(bool largeLabels);

    // Parts of the defaults, for subclasses that take some of them.
    void drawOwnButtons(render::Graphics* graphics);
    void updateOwnButtons(float dt);
    void moveOwnButtons(int x, int y);
    // The window's pointer := the board's last pointer position.
    void copyBoardPointer();
};
