#pragma once

#include "Src/ostrel/Hud/HUDWindow.h"
#include "Src/ostrel/Screens/ScreenContext.h"

#include <memory>
#include <vector>

namespace layer
{
class ImageLayer;
class TextLayer;
} // namespace layer

class HUDLevelPlate;
class HUDTabStrip;

// The screen on which the player picks a level of the current episode: one
// plate per level of the mode on a grid of seven columns, a tab strip for
// the three difficulties and buttons back, to the shop and into or out of
// the episode's hardcore levels. The title, the hardcore badge and the tabs
// hang on the board's root layer while the screen lives.
class HUDLevelSelect : public HUDWindow
{
public:
    explicit HUDLevelSelect(const ScreenContext& context);
    ~HUDLevelSelect() override;

    // The window, then the plates.
    void draw(render::Graphics* graphics) override;
    // The plates' pulse, the tabs, and in hardcore mode the notice the
    // player has not seen yet.
    void update(float dt) override;
    // Open plates are hovered while the point lies strictly inside them.
    void onMouseMove(int x, int y) override;
    // A tab chosen outside hardcore mode becomes the mode.
    void onMouseDown(int x, int y) override;
    // The level of the first plate strictly holding the point, locked ones
    // too; -1 when none.
    int buttonIndexAt(int x, int y) override;

    // One plate per level of the current episode in the current mode.
    void rebuildPlates();

    std::vector<std::unique_ptr<HUDLevelPlate>> mPlates;
    std::unique_ptr<layer::TextLayer> mEpisodeTitle;
    std::unique_ptr<layer::TextLayer> mBadgeText;
    std::unique_ptr<layer::ImageLayer> mBadgeImage;
    std::unique_ptr<HUDTabStrip> mTabs;

private:
    void placeHardcoreButtons(int episode);
    // The layers the plates are cut from that the layout lacks, in one log
    // line.
    void reportMissingPlateLayers();
    int mode() const;

    ScreenContext mScreens;
};
