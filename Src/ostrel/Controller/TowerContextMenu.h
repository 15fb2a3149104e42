#pragma once

#include "Core/Render/Font.h"
#include "Core/Resource/ResourceManager.h"
#include "Src/ostrel/Progress/UpgradeList.h"

#include <memory>
#include <string>
#include <vector>

namespace render
{
class Font;
class Graphics;
class Image;
} // namespace render

class AttributedString;
class GameTables;
class ObjectProto;
class SpotEntry;
class TowerView;
class TutorialSink;
struct UiPictures;

// What a context menu reads while it is set up and drawn: the prototypes,
// the bought upgrades and unlocks, the wallet, the interface pictures, the
// board's price-tag font and the tutorial it tells about a selection.
struct MenuContext
{
    const GameTables* mTables = nullptr;
    const UpgradeList* mUpgrades = nullptr;
    UpgradeState mBought;
    const int* mMoney = nullptr; // the level wallet's money and gems
    const int* mGems = nullptr;
    const UiPictures* mPictures = nullptr;
    resource::ResourceHandle<render::Font> mFont; // "ostrel/data/fonts/main_32_2"
    TutorialSink* mTutorial = nullptr;
};

// One choice of the menu: its picture comes from its prototype (a tower
// type or tier) or, without one, stands for selling or buying.
class ContextMenuItem
{
public:
    // The price tag's gold and gem icons, "ui/context_money" and
    // "ui/context_gem" of "ostrel/ui"; '$' and '#' show them.
    explicit ContextMenuItem(const resource::ResourceHandle<render::Font>& font);
    ~ContextMenuItem();
    ContextMenuItem(const ContextMenuItem&) = delete;
    ContextMenuItem& operator=(const ContextMenuItem&) = delete;

    render::Image* mGoldIcon = nullptr;
    render::Image* mGemIcon = nullptr;
    std::unique_ptr<AttributedString> mRichText;
    std::string mPurchaseText; // the price of a spot, UTF-8
    float mAngle = 0.0f;       // degrees, written by the layout
    int mId = 0;
    int mPosition = 0;
    float mPrice = 0.0f;
    std::unique_ptr<ObjectProto> mProto; // an upgraded copy, or null
};

// The radial menu of a build spot or a tower: its items on a circle around
// the spot, opening and closing over 0.2 s, with the range of the tower or
// tower type under the pointer. It decides nothing; the controller asks
// which item lies under a press and acts on it.
class TowerContextMenu
{
public:
    static constexpr int kOpening = 0;
    static constexpr int kOpen = 2;
    static constexpr int kClosing = 3;

    static constexpr int kTowerMenu = 0;    // sell and tier upgrades
    static constexpr int kBuildMenu = 1;    // an owned empty spot
    static constexpr int kPurchaseMenu = 2; // a spot not owned yet
    static constexpr int kTierMenu = 3;     // sell and an in-tier improvement

    // Opening; plays "context_in" and tells the tutorial "tower_select".
    explicit TowerContextMenu(const MenuContext& context);
    ~TowerContextMenu();
    TowerContextMenu(const TowerContextMenu&) = delete;
    TowerContextMenu& operator=(const TowerContextMenu&) = delete;

    // One item per unlocked tower type, priced by its upgraded cost.
    void setupBuildMenu(SpotEntry* entry);
    // Sell, then the in-tier improvement or the upgrades the tower can reach.
    void setupTowerMenu(TowerView* tower);
    // One item, the spot's price in gold and gems.
    void setupPurchaseMenu(SpotEntry* entry);
    ContextMenuItem* addItem(int position, int id);

    void update(float dt);
    // Plays "context_out" and starts closing, unless already closing.
    void close();
    // The id of the item within 32 units of the point once the menu is open;
    // -1 for none.
    int itemAt(float x, float y);
    // The price of the first item with the id; 0 when none has it.
    float getItemPrice(int id) const;

    void draw(render::Graphics* graphics);
    void drawRange(render::Graphics* graphics);

    // How far the menu is open: 0 to 1 while opening, 1 to 0 while closing.
    float openingFactor() const;
    // The centre is within 150 units of the screen's top, left or right
    // edge, or below 650.
    bool isNearEdge() const;
    // The items' angles; near an edge the items gather on a half circle.
    void layoutItems();

    std::vector<std::unique_ptr<ContextMenuItem>> mItems;
    int mState = kOpening;
    float mTimer = 0.0f;
    bool mReversed = false;
    int mKind = kTowerMenu;
    int mHoveredId = -1;
    ContextMenuItem* mHoveredItem = nullptr;
    TowerView* mTower = nullptr;
    SpotEntry* mSpotEntry = nullptr;
    float mArcStart = 0.0f;
    float mArcEnd = 360.0f;
    float mRadius = 80.0f;
    float mCentreX = 0.0f;
    float mCentreY = 0.0f;
    bool mActive = true;

private:
    std::unique_ptr<ObjectProto> upgradedCopy(const ObjectProto& proto) const;
    void drawItem(render::Graphics* graphics, ContextMenuItem& item, float edgeFactor);
    int money() const { return mContext.mMoney != nullptr ? *mContext.mMoney : 0; }
    int gems() const { return mContext.mGems != nullptr ? *mContext.mGems : 0; }
    void drawAbilityIcons(render::Graphics* graphics, const ObjectProto& proto, float x,
                          float y) const;
    void drawTag(render::Graphics* graphics, ContextMenuItem& item, const std::wstring& text,
                 float x, float y) const;

    MenuContext mContext;
};

// The price of reaching a tier from a tower level: the tier's cost, plus the
// price of the tier it requires while that is not the level itself. A chain
// that breaks or loops ends at the tier where it does (with a log line).
float upgradeChainCost(int targetLevelId, const std::vector<const ObjectProto*>& tiers,
                       const ObjectProto& tier);
