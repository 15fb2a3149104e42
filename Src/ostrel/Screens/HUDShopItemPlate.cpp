/*
 * Shows one upgrade as a row of the shop and sells its next step. The constructor builds the tree
 * of layers under mRoot, placed relative to the plate's corner in the layout, and refresh() then
 * fills in whatever depends on the stored level and the wallet. A click passes through hitTest()
 * to buy(), which spends the gems, stores the level and refreshes the plate. Once no step is left,
 * mComplete stops both hovering and buying.
 */
#include "Src/ostrel/Screens/HUDShopItemPlate.h"

#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Src/ostrel/Content/LayoutEntries.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Ports/TutorialSink.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Screens/ScreenLayers.h"

#include <algorithm>

namespace
{

const wchar_t* const kPlateLayer = L"item_plate/Layer_1";
const render::Color kWarning{0.94f, 0.44f, 0.44f, 1.0f};
const render::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The name and the description are wrapped at the plate's text width and
// centred on their points; the fonts are sized so that the name and a
// two-line description fit the plate.
constexpr float kTextWidth = 333.0f;

std::unique_ptr<layer::TextLayer> plateText(const HudContext* hud, const std::wstring& font,
                                            const std::wstring& text, float x, float y)
{
    std::unique_ptr<layer::TextLayer> layer = makeCentredText(hud, font, text, kTextWidth);
    layer->SetPosition(x, y, 0.0f);
    return layer;
}

// An image layer of the layout layer placed at its layout position less
// the origin.
std::unique_ptr<layer::ImageLayer> placed(file::ImageContainer* layout, const std::wstring& name,
                                          const math::Point3& origin)
{
    auto image = std::make_unique<layer::ImageLayer>();
    placeImageLayer(image.get(), layout, name, origin);
    return image;
}

// An image layer of the layout layer centred on its origin.
std::unique_ptr<layer::ImageLayer> centred(file::ImageContainer* layout, const std::wstring& name)
{
    std::unique_ptr<layer::ImageLayer> image = makeImageLayer(layout, name);
    const math::Point3 size = imageSize(*image);
    image->SetPosition(-size.x * 0.5f, -size.y * 0.5f, 0.0f);
    return image;
}

} // namespace

HUDShopItemPlate::HUDShopItemPlate(const ScreenContext& context, file::ImageContainer* layout,
                                   const Upgrade& upgrade)
    : mUpgradeId(upgrade.mId), mScreens(context), mUpgrade(upgrade)
{
    const HudContext* hud = context.mHud;
    const math::Rect<float> corner = layerRect(layout, kPlateLayer);
    const math::Point3 origin{corner.x, corner.y, 0.0f};
    const int bought = boughtIndex();
    // The stored level is the index of the last step bought, negative when there is none. The step
    // to buy is therefore 0 at -1 and 2 at 1, and a null step means that the upgrade is complete.
    mComplete = mUpgrade.getStep(bought < 0 ? 0 : bought + 1) == nullptr;

    mRoot = makeImageLayer(layout, kPlateLayer);

    mIcon = centred(layout, L"icons/" + upgrade.mIcon);
    // centred() left the icon at minus half its size, so the addition puts its middle at (58, 60)
    // on the plate: an 80 by 60 icon ends up at (18, 30).
    mIcon->SetPosition(mIcon->mX + 58.0f, mIcon->mY + 60.0f, 0.0f);

    const std::wstring key = L"upgrade_" + std::to_wstring(mUpgradeId);
    mName = plateText(hud, kFontMain32Bold, localised(key + L"_name"), 271.0f, 43.0f);
    mName->SnapToPixel();

    mStarsBack = placed(layout, L"item_plate/stars/clear_star", origin);
    // Capped so that the index stays below kMostSteps. An upgrade with fewer steps leaves the
    // remaining entries null, which is why later loops test each star. The picture names count
    // from 1, the array from 0.
    const int steps = std::min(int(upgrade.mSteps.size()), kMostSteps);
    for (int k = 0; k < steps; ++k)
    {
        mStars[k] =
            placed(layout, L"item_plate/stars/star_0" + std::to_wstring(k + 1), origin);
    }

    const math::Rect<float> buy = layerRect(layout, L"item_plate/buy_ac");
    // An extra layer at the middle of the button's place, with both pictures centred on it, so
    // that scaling in animate() shrinks the button around its middle and not towards a corner.
    mBuyButton = std::make_unique<layer::Layer>();
    mBuyButton->SetPosition(buy.x + buy.width * 0.5f - origin.x,
                            buy.y + buy.height * 0.5f - origin.y, 0.0f);
    mBuyInactive = centred(layout, L"item_plate/buy_in");
    mBuyActive = centred(layout, L"item_plate/buy_ac");
    mBuyActive->mVisible = false;
    mBuyButton->AddChild(mBuyInactive.get());
    mBuyButton->AddChild(mBuyActive.get());

    mDescription = plateText(hud, kFontMain32Regular, L"", 279.0f, 79.0f);
    mGemIcon = placed(layout, L"item_plate/grem", origin);
    mPrice = makeCentredText(hud, kFontMain42Condensed, L"", 70.0f);
    mPrice->SetPosition(750.0f, 60.0f, 0.0f);

    for (layer::Layer* child : {static_cast<layer::Layer*>(mIcon.get()),
                                static_cast<layer::Layer*>(mName.get()),
                                static_cast<layer::Layer*>(mStarsBack.get())})
    {
        mRoot->AddChild(child);
    }
    for (const auto& star : mStars)
    {
        if (star != nullptr)
        {
            mRoot->AddChild(star.get());
        }
    }
    for (layer::Layer* child : {mBuyButton.get(), static_cast<layer::Layer*>(mDescription.get()),
                                static_cast<layer::Layer*>(mGemIcon.get()),
                                static_cast<layer::Layer*>(mPrice.get())})
    {
        mRoot->AddChild(child);
    }
    // Last, because it writes to the price, the description, the stars and the button pictures,
    // which must exist by then.
    refresh();
}

// Each layer leaves its parent as it goes.
HUDShopItemPlate::~HUDShopItemPlate() = default;

int HUDShopItemPlate::boughtIndex() const
{
    return mScreens.mProgress->getStoredUpgradeLevel(mUpgradeId);
}

void HUDShopItemPlate::refresh()
{
    const int bought = boughtIndex();
    const int next = bought < 0 ? 0 : bought + 1;
    for (int k = 0; k < kMostSteps; ++k)
    {
        if (mStars[k] != nullptr)
        {
            // Star k is lit once step k is bought: a level of 1 lights stars 0 and 1, and -1
            // lights none.
            mStars[k]->mVisible = bought >= k;
        }
    }
    const std::wstring key = L"upgrade_" + std::to_wstring(mUpgradeId);
    if (const UpgradeStep* step = mUpgrade.getStep(next))
    {
        // Having exactly the price is enough. Otherwise the price turns to the warning colour and
        // a highlight left from hovering is taken off.
        mAffordable = mScreens.mWallet->mGems >= step->mCostR;
        mPrice->mColor = mAffordable ? kWhite : kWarning;
        if (!mAffordable)
        {
            mBuyActive->mVisible = false;
        }
        mPrice->SetText(std::to_wstring(step->mCostR));
        mDescription->SetText(localised(key + L"_step" + std::to_wstring(next)));
    }
    else
    {
        // The state is final for this plate: the price, the gem and the button pictures are hidden
        // and nothing here shows them again.
        mComplete = true;
        mDescription->SetText(localised(key + L"_complete"));
        mBuyActive->mVisible = false;
        mBuyInactive->mVisible = false;
        mGemIcon->mVisible = false;
        mPrice->mVisible = false;
    }
    mDescription->SnapToPixel();
}

void HUDShopItemPlate::buy()
{
    if (mComplete)
    {
        return;
    }
    // Read again from the progress at each purchase, so the step sold follows the stored level and
    // not what the plate last displayed.
    const int bought = boughtIndex();
    const int next = bought < 0 ? 0 : bought + 1;
    const UpgradeStep* step = mUpgrade.getStep(next);
    // The step is tested first, so gems are spent only when there is something to buy, and a
    // refused payment leaves the level as it was.
    if (step != nullptr && mScreens.mWallet->spendGems(step->mCostR))
    {
        // The level is stored before refresh(), which reads it back to show the next step and
        // price, and before save(), so that the saved progress includes the purchase.
        mScreens.mProgress->setUpgradeLevel(mUpgradeId, next);
        mScreens.mTutorial->onEvent(L"shop_upgrade_bought");
        refresh();
        mScreens.mProgress->save();
    }
    // Runs after a refused payment too, but not for a completed upgrade, which returned above.
    mScreens.mHudPort->refreshTopWindow();
}

bool HUDShopItemPlate::hitTest(int x, int y) const
{
    // Rows outside the band are refused first, so a button scrolled beyond it cannot be hit even
    // though its layer still has a position there.
    if (y < kBandTop || y > kBandBottom)
    {
        return false;
    }
    const math::Point3 size = imageSize(*mBuyActive);
    const layer::Layer* list = mRoot->GetParent();
    // Positions are relative to the parent, so the button's corner is the sum along the chain:
    // with the list at y = 100, the plate at 50, the button at 60 and the picture at -20, the top
    // is 190. The scale is left out, so the target keeps its full size while the button shrinks.
    const float left = (list != nullptr ? list->mX : 0.0f) + mRoot->mX + mBuyButton->mX +
                       mBuyActive->mX;
    const float top = (list != nullptr ? list->mY : 0.0f) + mRoot->mY + mBuyButton->mY +
                      mBuyActive->mY;
    const float px = float(x);
    const float py = float(y);
    return left < px && px < left + size.x && top < py && py < top + size.y;
}

void HUDShopItemPlate::onMouseMove(int x, int y)
{
    if (mComplete)
    {
        return;
    }
    mHovered = hitTest(x, y);
    mBuyActive->mVisible = mHovered;
}

void HUDShopItemPlate::animate(float dt)
{
    // Hovering shrinks the button at half a unit per unit of dt, so 1.0 reaches 0.9 after 0.2;
    // leaving restores it twice as fast, after 0.1. The limits keep a long frame from
    // overshooting.
    mScale = mHovered ? std::max(mScale - 0.5f * dt, 0.9f) : std::min(mScale + dt, 1.0f);
    mBuyButton->SetScale(mScale, mScale, 1.0f);
}

void HUDShopItemPlate::click(int x, int y)
{
    // The sound answers the hit and not the sale, so it also plays when the gems do not suffice.
    if (hitTest(x, y))
    {
        w7::SoundTags::Instance()->play(L"simple");
        buy();
    }
}
