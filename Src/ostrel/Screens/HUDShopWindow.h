#pragma once

#include "Core/Base/Result.h"
#include "Src/ostrel/Hud/HUDWindow.h"
#include "Src/ostrel/Screens/ScreenContext.h"

#include <memory>
#include <vector>

namespace layer
{
class ImageLayer;
class Layer;
class TextLayer;
} // namespace layer

class HUDScrollBar;
class HUDShopItemPlate;
class HUDTabStrip;
class Upgrade;

// The screen on which the player spends gems on permanent upgrades: three
// tabs for the sections of the upgrade table, a list of plates that scrolls
// by its bar, two buttons, the wheel and dragging when a section has five
// plates or more. Opened from the menus (its "back_ac" returns) or after a
// level (its "return_ac" goes on with the game). The header, footer,
// caption, gems, tabs and scroll bar hang on the board's root layer while it
// lives; the buttons are drawn again above the footer.
class HUDShopWindow : public HUDWindow
{
public:
    static constexpr float kPlatePitch = 99.0f;
    static constexpr int kScrollingPlates = 5;
    static constexpr float kButtonStep = 0.25f;
    static constexpr int kListTop = 176;
    static constexpr int kListBottom = 574;

    // afterLevel: 1 when opened after a level, 0 from the menus.
    HUDShopWindow(const ScreenContext& context, int afterLevel);
    ~HUDShopWindow() override;

    // The window, then the list.
    void draw(render::Graphics* graphics) override;
    // The buttons, tabs and plates' pulses; the gems text from the wallet.
    void update(float dt) override;
    void refresh() override;
    void onMouseMove(int x, int y) override;
    // A release that ended no drag of the list is a click on the plates.
    void onMouseUp(int x, int y) override;
    void onMouseDown(int x, int y) override;
    void onWheel(int delta) override;
    // "down_in" and "up_in" scroll by a quarter and answer no name; nothing
    // is named while the tutorial holds the shop.
    std::wstring buttonNameAt(int x, int y) override;

    // The plates of the section's upgrades unlocked at the furthest level.
    void showSection(int section);
    // The list moved up by the share of its overflow.
    void placeList(float position);

    int mAfterLevel = 0;
    int mTab = 0;
    std::vector<std::unique_ptr<HUDShopItemPlate>> mPlates;
    std::unique_ptr<HUDTabStrip> mTabs;
    std::unique_ptr<HUDScrollBar> mScrollBar;
    std::unique_ptr<layer::Layer> mList;
    std::unique_ptr<layer::ImageLayer> mHeader;
    std::unique_ptr<layer::ImageLayer> mFooter;
    std::unique_ptr<layer::TextLayer> mCaption;
    std::unique_ptr<layer::TextLayer> mGemsText;
    int mDrag = 0; // 0 none, 1 pressed in the list band, 2 dragging the list
    int mLastY = 0;

private:
    // The layout's buttons again, above the footer.
    PvResultEnum drawButtonsAboveFooter(render::Graphics* graphics, layer::Layer* footer);
    // The upgrades of the section the player may buy.
    std::vector<const Upgrade*> offered(int section) const;
    void scrollTo(float position);
    bool blocked() const;

    ScreenContext mScreens;
};
