#pragma once

#include "Src/ostrel/Screens/ScreenContext.h"

#include <array>
#include <memory>

namespace file
{
class ImageContainer;
}

namespace layer
{
class ImageLayer;
class Layer;
class TextLayer;
} // namespace layer

class Upgrade;

// One upgrade in the shop: its icon and name, a star per step bought, the
// description and price of the next step and a buy button that pulses
// while hovered. The gems are the level wallet's, which stores them.
class HUDShopItemPlate
{
public:
    static constexpr int kMostSteps = 5;
    // The band of the list that shows plates; buy buttons outside it are
    // covered by the header and the footer.
    static constexpr int kBandTop = 170;
    static constexpr int kBandBottom = 580;

    HUDShopItemPlate(const ScreenContext& context, file::ImageContainer* layout,
                     const Upgrade& upgrade);
    ~HUDShopItemPlate();
    HUDShopItemPlate(const HUDShopItemPlate&) = delete;
    HUDShopItemPlate& operator=(const HUDShopItemPlate&) = delete;

    // The stars, price, description and buy button from the stored step and
    // the gems.
    void refresh();
    // Buys the next step when the gems allow; the shop is refreshed either
    // way.
    void buy();
    // Inside the list band and strictly inside the drawn buy picture.
    bool hitTest(int x, int y) const;
    void onMouseMove(int x, int y);
    // The buy button's hover pulse.
    void animate(float dt);
    // Buys, with the click sound, when the buy button is hit.
    void click(int x, int y);

    int mUpgradeId = 0;
    bool mAffordable = false;
    bool mComplete = false;
    float mScale = 1.0f;
    bool mHovered = false;

    std::unique_ptr<layer::ImageLayer> mRoot;
    std::unique_ptr<layer::ImageLayer> mStarsBack;
    std::array<std::unique_ptr<layer::ImageLayer>, kMostSteps> mStars;
    std::unique_ptr<layer::ImageLayer> mBuyActive;
    std::unique_ptr<layer::ImageLayer> mBuyInactive;
    std::unique_ptr<layer::Layer> mBuyButton;
    std::unique_ptr<layer::ImageLayer> mGemIcon;
    std::unique_ptr<layer::TextLayer> mPrice;
    std::unique_ptr<layer::TextLayer> mDescription;
    std::unique_ptr<layer::TextLayer> mName;
    std::unique_ptr<layer::ImageLayer> mIcon;

private:
    // The bought step index stored for the player, whatever the mode.
    int boughtIndex() const;

    ScreenContext mScreens;
    const Upgrade& mUpgrade;
};
