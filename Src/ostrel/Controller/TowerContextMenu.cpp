/*
 * Runs the ring of choices around a build spot or a tower: what can be built, bought, upgraded or
 * sold, at what price, and how far the tower reaches. A setup method first fills mItems and sets
 * the kind. After that update moves the state on and places the items, draw paints them, and
 * itemAt tests the same positions against the pointer. mTimer serves both the opening and closing
 * movement and the pulse of the range circle. close merely starts the closing; a later update
 * makes the menu inactive.
 */
#include "Src/ostrel/Controller/TowerContextMenu.h"

#include "Core/Base/Log.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "Src/ostrel/Content/AttributedString.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Controller/RangeCircle.h"
#include "Src/ostrel/Controller/UiPictures.h"
#include "Src/ostrel/Map/BuildSpot.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Ports/TowerView.h"
#include "Src/ostrel/Ports/TutorialSink.h"
#include "Src/ostrel/Tables/DataSheets.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kTowerType = 1;
constexpr float kSwitchTime = 0.2f;
constexpr float kEdgeFactor = 1.3f;
constexpr float kHitDistance = 32.0f;
constexpr float kRadiusPictureSize = 336.0f;
constexpr float kAbilityIconDistance = 35.0f;
constexpr float kTagRaise = 30.0f;

const render::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const render::Color kShortOfMoney{0.94f, 0.44f, 0.44f, 1.0f};
const render::Color kShortOfPrice{1.0f, 0.0f, 0.0f, 1.0f};
const render::Color kRangeColour{0.71f, 0.63f, 0.31f, 1.0f};

// Widens char by char without decoding, which is enough for the digits and ASCII marks of the
// purchase text but not for other characters.
std::wstring widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

math::Point3 entryCentre(const OstrelFrameEntry& entry)
{
    return {entry.mRect.x + 0.5f * entry.mRect.width, entry.mRect.y + 0.5f * entry.mRect.height,
            0.0f};
}

// The tower types put at fixed places of a full circle: left, above, below,
// right.
bool fixedAngleOf(const ObjectProto& proto, float& angle)
{
    // angle is written only when the result is true; for other ids the caller keeps the angle it
    // has worked out.
    switch (proto.mId)
    {
    case 10000:
        angle = 270.0f;
        return true;
    case 20000:
        angle = 180.0f;
        return true;
    case 30000:
        angle = 0.0f;
        return true;
    case 40000:
        angle = 90.0f;
        return true;
    default:
        return false;
    }
}

} // namespace

ContextMenuItem::ContextMenuItem(const resource::ResourceHandle<render::Font>& font)
    : mGoldIcon(findUiPicture(L"ui/context_money")), mGemIcon(findUiPicture(L"ui/context_gem")),
      mRichText(std::make_unique<AttributedString>())
{
    mRichText->mFont = font;
    // The tag texts use these two marks where an icon belongs, so "$50" shows the gold icon before
    // the number and "#3" the gem icon.
    mRichText->setImage(L'$', mGoldIcon);
    mRichText->setImage(L'#', mGemIcon);
}

// Defined here, where AttributedString is a complete type, as the unique_ptr needs for deleting
// it.
ContextMenuItem::~ContextMenuItem() = default;

TowerContextMenu::TowerContextMenu(const MenuContext& context) : mContext(context)
{
    w7::SoundTags::Instance()->play(L"context_in");
    if (mContext.mTutorial != nullptr)
    {
        mContext.mTutorial->onEvent(L"tower_select");
    }
}

TowerContextMenu::~TowerContextMenu() = default;

// Works on a copy so that the bought upgrades never reach the shared table line. Without an
// upgrade list the copy keeps the table's values.
std::unique_ptr<ObjectProto> TowerContextMenu::upgradedCopy(const ObjectProto& proto) const
{
    auto copy = std::make_unique<ObjectProto>();
    copy->copyFrom(proto);
    if (mContext.mUpgrades != nullptr)
    {
        mContext.mUpgrades->applyToProto(*copy, mContext.mBought);
    }
    return copy;
}

void TowerContextMenu::setupBuildMenu(SpotEntry* entry)
{
    // In the convention of pointAtAngle this arc runs from the right over the top to the left.
    // layoutItems replaces it when the menu is near an edge.
    mArcStart = 90.0f;
    mArcEnd = 270.0f;
    mRadius = 80.0f;
    mKind = kBuildMenu;
    mSpotEntry = entry;
    const DataSheets* sheets = mContext.mTables->getSheets();
    if (sheets == nullptr)
    {
        return;
    }
    int position = 1;
    for (const auto& proto : sheets->getProtos())
    {
        if (proto->mType != kTowerType || !mContext.mBought.isUnlocked(proto->mId))
        {
            continue;
        }
        ContextMenuItem* item = addItem(position++, proto->mId);
        item->mProto = upgradedCopy(*proto);
        // The price comes from the upgraded copy, so an upgrade that changes the cost shows in the
        // menu.
        item->mPrice = item->mProto->mCost;
    }
}

// Offers one item whose tag lists the spot's costs, leaving out those that are zero: 50 gold and 3
// gems give "$50; #3", and 3 gems alone give "#3". When both are zero, or there is no spot, the
// text stays empty and drawItem draws no tag.
void TowerContextMenu::setupPurchaseMenu(SpotEntry* entry)
{
    mKind = kPurchaseMenu;
    mSpotEntry = entry;
    ContextMenuItem* item = addItem(1, 1);
    const BuildSpot* spot = entry != nullptr ? entry->mSpot : nullptr;
    if (spot == nullptr)
    {
        return;
    }
    std::string text;
    if (spot->mGoldCost != 0)
    {
        text.append("$").append(std::to_string(spot->mGoldCost));
    }
    if (spot->mGemCost != 0)
    {
        text.append(text.empty() ? "#" : "; #").append(std::to_string(spot->mGemCost));
    }
    item->mPurchaseText = text;
}

// Selling comes first and is offered in every case. A tower that still has tier updates to go gets
// that single upgrade beside it; once they are used up, the unlocked tiers are offered instead,
// each priced for the whole way from the tower's present level.
void TowerContextMenu::setupTowerMenu(TowerView* tower)
{
    mKind = kTowerMenu;
    mTower = tower;
    mArcStart = 0.0f;
    mArcEnd = 360.0f;
    mSpotEntry = tower->getSpotEntry();
    addItem(0, 0); // sell

    // The tower keeps its base by id: after a reload of the sheets the line
    // may be gone, and only selling stays.
    const ObjectProto* base = mContext.mTables->findProto(tower->getBaseId());
    if (base == nullptr)
    {
        PV_LOG(L"Tower %d has no line in the data sheets; only selling is offered\n") %
            tower->getBaseId();
        return;
    }
    if (tower->getTierLevel() < base->mTierUpdates)
    {
        mKind = kTierMenu;
        ContextMenuItem* item = addItem(1, 1);
        // This copy takes no upgrades, so the tier price is the one in the table.
        item->mProto = std::make_unique<ObjectProto>();
        item->mProto->copyFrom(*base);
        item->mPrice = base->mTierCost;
        return;
    }

    const int levelId = tower->getLevelId();
    // taken owns the upgraded copies and tiers borrows them for the chain search. Both end with
    // this method, so an item must not keep a pointer into either.
    std::vector<std::unique_ptr<ObjectProto>> taken;
    for (const auto& tier : base->mTiers)
    {
        // A tier that requires a level below the tower's own is already behind it and is left out.
        if (tier->mRequire >= levelId && mContext.mBought.isUnlocked(tier->mId))
        {
            taken.push_back(upgradedCopy(*tier));
        }
    }
    std::vector<const ObjectProto*> tiers;
    for (const auto& tier : taken)
    {
        tiers.push_back(tier.get());
    }
    int position = 1;
    for (const auto& tier : taken)
    {
        ContextMenuItem* item = addItem(position++, tier->mLevelId);
        item->mProto = upgradedCopy(*tier);
        item->mPrice = tier->mCost;
        // A tier that builds directly on the present level costs just its own price, which is
        // already set.
        if (tier->mRequire == levelId)
        {
            continue;
        }
        for (const ObjectProto* required : tiers)
        {
            if (required->mLevelId == tier->mRequire)
            {
                // For a tier further up, the missing steps are added. With the tower at level 1, a
                // tier of level 2 costing 100 and a tier that requires level 2 and costs 150, the
                // second is priced 100 + 150 = 250. If the required tier is not in the list, the
                // tier's own cost stays.
                item->mPrice = upgradeChainCost(levelId, tiers, *required) + tier->mCost;
                break;
            }
        }
    }
}

// The menu owns the item; the returned pointer stays valid while mItems grows, because the vector
// moves the unique_ptrs and not the items. What the id means depends on the menu: a prototype id
// when building, a level id for a tower's tiers, 1 for a purchase or a tier update, and 0 for
// selling. The value from itemAt must therefore be read together with the kind.
ContextMenuItem* TowerContextMenu::addItem(int position, int id)
{
    auto item = std::make_unique<ContextMenuItem>(mContext.mFont);
    item->mPosition = position;
    item->mId = id;
    mItems.push_back(std::move(item));
    return mItems.back().get();
}

void TowerContextMenu::update(float dt)
{
    mTimer += dt;
    if (mState == kOpening && mTimer > kSwitchTime)
    {
        mState = kOpen;
        // Starting again from 0 lets the range pulse begin with a fresh circle once the menu is
        // open.
        mTimer = 0.0f;
    }
    else if (mState == kClosing && mTimer > kSwitchTime)
    {
        mActive = false;
        mState = kOpen;
    }
    layoutItems();
}

void TowerContextMenu::close()
{
    // A second call during the closing must not set the timer back, or the menu would start
    // closing again and play the sound twice.
    if (mState == kClosing)
    {
        return;
    }
    w7::SoundTags::Instance()->play(L"context_out");
    mTimer = 0.0f;
    mState = kClosing;
}

// Serves as both the share of the full radius and the opacity of the pictures. While opening, a
// timer of 0.05 gives 0.25; while closing, the same timer gives 0.75.
float TowerContextMenu::openingFactor() const
{
    switch (mState)
    {
    case kOpening:
        return mTimer / kSwitchTime;
    case kClosing:
        return 1.0f - mTimer / kSwitchTime;
    default:
        return 1.0f;
    }
}

// layoutItems tests the same four limits one by one to choose the arc, so a limit changed here has
// to be changed there as well.
bool TowerContextMenu::isNearEdge() const
{
    return mCentreY < 150.0f || mCentreY > 650.0f || mCentreX < 150.0f || mCentreX > 874.0f;
}

// Returns the id of the first item within 32 units of the point and remembers it for drawRange.
// The result for no hit is -1, since 0 is the sell item. While the menu opens or closes nothing
// can be hit, and the remembered item is left as it was.
int TowerContextMenu::itemAt(float x, float y)
{
    if (mItems.empty() || mState != kOpen)
    {
        return -1;
    }
    // Must match the distance used in drawItem for an open menu, or the pointer would hit beside
    // the pictures. Near an edge a radius of 80 becomes 104.
    const float distance = mRadius * (isNearEdge() ? kEdgeFactor : 1.0f);
    for (const auto& item : mItems)
    {
        const math::Point3 point = pointAtAngle(mCentreX, mCentreY, item->mAngle, distance);
        if (std::hypot(x - point.x, y - point.y) < kHitDistance)
        {
            mHoveredItem = item.get();
            return item->mId;
        }
    }
    mHoveredItem = nullptr;
    return -1;
}

float TowerContextMenu::getItemPrice(int id) const
{
    for (const auto& item : mItems)
    {
        if (item->mId == id)
        {
            return item->mPrice;
        }
    }
    return 0.0f;
}

// Near an edge the items gather on the half circle that faces away from it
// (a later edge overriding an earlier one), their order reversed once when
// the centre is clear of the top and left edges.
void TowerContextMenu::layoutItems()
{
    const bool nearEdge = isNearEdge();
    if (nearEdge)
    {
        // The arc for the bottom edge runs from right to left, so the reversed list puts the first
        // item back on the left. This method runs on each update and each active draw with items,
        // and mReversed keeps the order from flipping every time.
        if (!mReversed && mCentreX > 150.0f && mCentreY > 150.0f)
        {
            std::reverse(mItems.begin(), mItems.end());
            mReversed = true;
        }
        if (mCentreY < 150.0f)
        {
            // The end goes past 360 so that the arc passes through the bottom: 270 is left, 360 is
            // down and 450 is right.
            mArcStart = 270.0f, mArcEnd = 450.0f;
        }
        if (mCentreY > 650.0f)
        {
            mArcStart = 90.0f, mArcEnd = 270.0f;
        }
        if (mCentreX < 150.0f)
        {
            mArcStart = 0.0f, mArcEnd = 180.0f;
        }
        if (mCentreX > 874.0f)
        {
            mArcStart = 180.0f, mArcEnd = 360.0f;
        }
    }
    // On a half circle both ends are used, so three items have two gaps: 180 / 2 = 90 degrees.
    // Away from the edges the count itself divides the arc; on a full circle three items stand at
    // 0, 120 and 240, and none falls on the first again at 360. A single item near an edge gives n
    // = 0, which the next line keeps out of the division.
    const int n = int(mItems.size()) - (nearEdge ? 1 : 0);
    const float step = n != 0 ? (mArcEnd - mArcStart) / float(n) : 0.0f;
    for (size_t i = 0; i < mItems.size(); ++i)
    {
        ContextMenuItem& item = *mItems[i];
        item.mAngle = mArcStart + step * float(i);
        float fixed = 0.0f;
        // Fixed places are for the free ring only; near an edge they could lie outside the half
        // circle chosen above.
        if (!nearEdge && item.mProto != nullptr && fixedAngleOf(*item.mProto, fixed))
        {
            item.mAngle = fixed;
        }
    }
}

void TowerContextMenu::draw(render::Graphics* graphics)
{
    if (!mActive)
    {
        return;
    }
    // The range goes first so that the tower's sprite and the items lie on top of it.
    drawRange(graphics);
    if (mTower != nullptr && mState != kClosing)
    {
        mTower->drawSprite(graphics);
    }
    if (mItems.empty())
    {
        // A menu without items switches itself off at its first draw.
        mActive = false;
        return;
    }
    if (mContext.mFont)
    {
        graphics->mFont = mContext.mFont.Get();
    }
    layoutItems();
    const float edgeFactor = isNearEdge() ? kEdgeFactor : 1.0f;
    for (const auto& item : mItems)
    {
        drawItem(graphics, *item, edgeFactor);
    }
    graphics->SetColor(kWhite);
}

void TowerContextMenu::drawItem(render::Graphics* graphics, ContextMenuItem& item,
                                float edgeFactor)
{
    const float opening = openingFactor();
    const math::Point3 point =
        pointAtAngle(mCentreX, mCentreY, item.mAngle, opening * edgeFactor * mRadius);
    // This opacity holds for the item's picture and its ability icons. The tags set a full-opacity
    // colour of their own, so they move with the opening but do not fade.
    graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, opening);

    const UiPictures* pictures = mContext.mPictures;
    render::Image* picture = nullptr;
    if (pictures != nullptr && item.mProto != nullptr)
    {
        // One or two stars choose the shared level pictures; any other count shows the icon of the
        // prototype's id. An item without a prototype is either the purchase or the sale.
        picture = item.mProto->mStars == 1   ? pictures->mLvl2
                  : item.mProto->mStars == 2 ? pictures->mLvl3
                                             : pictures->towerIcon(item.mProto->mId);
    }
    else if (pictures != nullptr)
    {
        picture = mKind == kPurchaseMenu ? pictures->mBuy : pictures->mSell;
    }
    if (picture != nullptr)
    {
        graphics->DrawImage(picture)
            .Anchor(render::kAnchorCentre, render::kAnchorCentre)
            .Translate(point);
    }

    // The tag stands at the menu's own radius, above the item.
    const math::Point3 tag = pointAtAngle(mCentreX, mCentreY, item.mAngle, mRadius * opening);
    if (item.mProto != nullptr)
    {
        drawAbilityIcons(graphics, *item.mProto, point.x, point.y);
        const float value = mKind == kTierMenu ? item.mProto->mTierCost : item.mPrice;
        // The fraction is cut off before both the comparison and the text, so 99.9 shows as 99 and
        // counts as affordable with 99 gold.
        const int price = int(value);
        graphics->SetColor(money() < price ? kShortOfMoney : kWhite);
        drawTag(graphics, item, L"$" + std::to_wstring(price), tag.x, tag.y - kTagRaise);
        graphics->SetColor(kWhite);
    }
    if (!item.mPurchaseText.empty())
    {
        const BuildSpot* spot = mSpotEntry != nullptr ? mSpotEntry->mSpot : nullptr;
        // Either currency falling short is enough for the warning colour, which appears only while
        // the menu is fully open.
        const bool unaffordable = mState == kOpen && spot != nullptr &&
                                  (money() < spot->mGoldCost || gems() < spot->mGemCost);
        graphics->SetColor(unaffordable ? kShortOfPrice : kWhite);
        drawTag(graphics, item, widen(item.mPurchaseText), tag.x, tag.y - kTagRaise);
        graphics->SetColor(kWhite);
    }
}

// The icons of the prototype's abilities, spread over the upper half circle
// around the item.
void TowerContextMenu::drawAbilityIcons(render::Graphics* graphics, const ObjectProto& proto,
                                        float x, float y) const
{
    std::vector<std::wstring> names;
    for (const std::string& word : proto.specialWords())
    {
        if (std::wstring name = abilityIconName(word); !name.empty())
        {
            names.push_back(name);
        }
    }
    // The extra one keeps icons off both ends of the arc and avoids a division by zero when there
    // are none. Two names give 60 degrees, hence angles 330 and 390, on either side of 0. A name
    // without a picture is counted too, so it leaves a gap.
    const float spread = 180.0f / float(names.size() + 1);
    for (size_t j = 0; j < names.size(); ++j)
    {
        render::Image* icon =
            mContext.mPictures != nullptr ? mContext.mPictures->abilityIcon(names[j]) : nullptr;
        if (icon == nullptr)
        {
            continue;
        }
        graphics->DrawImage(icon)
            .Anchor(render::kAnchorCentre, render::kAnchorCentre)
            .Translate(pointAtAngle(x, y, 270.0f + spread * float(j + 1), kAbilityIconDistance));
    }
}

void TowerContextMenu::drawTag(render::Graphics* graphics, ContextMenuItem& item,
                               const std::wstring& text, float x, float y) const
{
    item.mRichText->mText = text;
    // The chunks are made from mText, so they must be rebuilt after the text changes and before
    // drawing.
    item.mRichText->buildChunks();
    math::Transform2D at;
    at.Translate(x, y);
    item.mRichText->draw(graphics, at);
}

void TowerContextMenu::drawRange(render::Graphics* graphics)
{
    if (mState == kClosing || mSpotEntry == nullptr)
    {
        return;
    }
    const float boost = mSpotEntry->mSpot != nullptr ? mSpotEntry->mSpot->getBoost("radius_mult")
                                                     : 1.0f;
    float scale = 0.0f;
    float radius = 0.0f;
    float pulse = 0.0f;
    bool circles = false;
    if (mKind == kTowerMenu && mTower != nullptr)
    {
        if (mHoveredItem != nullptr && mHoveredItem->mProto != nullptr)
        {
            // Reach is treated as a diameter: 336 with a boost of 1 draws the picture at scale 1
            // and the circle with radius 168.
            const float reach = mTower->getBoostRange() + mHoveredItem->mProto->mR;
            scale = reach / kRadiusPictureSize * boost;
            radius = reach * 0.5f * boost;
            pulse = scale;
            circles = true;
        }
        else if (mHoveredItem != nullptr)
        {
            // Selling has no range to preview: the picture is drawn at its own size and circles
            // stays false, so the method stops after it.
            scale = 1.0f; // the sell item
        }
        else if (const ObjectProto* current = mTower->getProto(-1))
        {
            // getRange() is doubled because the picture is scaled by its full width.
            scale = 2.0f * mTower->getRange() / kRadiusPictureSize;
            radius = (mTower->getBoostRange() + current->mR) * 0.5f * boost;
            pulse = boost;
            circles = true;
        }
        else
        {
            return;
        }
    }
    else if (mKind == kBuildMenu && mHoveredId > 0)
    {
        const ObjectProto* type = mContext.mTables->findProto(mHoveredId);
        if (type == nullptr)
        {
            return;
        }
        // The preview uses the upgraded copy, so it shows the range with the bought upgrades
        // applied.
        const std::unique_ptr<ObjectProto> hovered = upgradedCopy(*type);
        scale = hovered->mR / kRadiusPictureSize * boost;
        radius = hovered->mR * 0.5f * boost;
        pulse = 1.0f;
        circles = true;
    }
    else
    {
        return;
    }

    const math::Point3 centre = entryCentre(*mSpotEntry);
    graphics->SetColor(kWhite);
    if (mContext.mPictures != nullptr && mContext.mPictures->mRadius != nullptr)
    {
        graphics->DrawImage(mContext.mPictures->mRadius)
            .Anchor(render::kAnchorCentre, render::kAnchorCentre)
            .Translate(centre)
            .Scale(scale);
    }
    if (!circles)
    {
        return;
    }
    // The fractional part restarts the pulse at each whole number of the timer. At 2.25 it is
    // 0.25: the moving circle has a quarter of its final radius and an opacity of 0.75, and it has
    // faded out by the time it is largest.
    const float fraction = mTimer - std::floor(mTimer);
    graphics->SetColor(kRangeColour);
    drawRangeCircle(graphics, centre.x, centre.y, radius);
    graphics->SetColorRGBA(0.0f, 0.36f, 0.125f, 1.0f - fraction);
    drawRangeCircle(graphics, centre.x, centre.y, radius * pulse * 1.125f * fraction);
    graphics->SetColor(kWhite);
}

// Adds up the costs from tier down to the one that requires targetLevelId directly, both included.
// In setupTowerMenu the target is the level the tower has now, not the one wanted. Each step looks
// for the tier whose level the current one requires and takes the first match.
float upgradeChainCost(int targetLevelId, const std::vector<const ObjectProto*>& tiers,
                       const ObjectProto& tier)
{
    float cost = 0.0f;
    const ObjectProto* current = &tier;
    for (size_t depth = 0;; ++depth)
    {
        cost += current->mCost;
        if (current->mRequire == targetLevelId)
        {
            return cost;
        }
        const ObjectProto* required = nullptr;
        for (const ObjectProto* candidate : tiers)
        {
            if (candidate->mLevelId == current->mRequire)
            {
                required = candidate;
                break;
            }
        }
        // The depth limit ends chains that run in a ring: if level 2 requires 3 and 3 requires 2,
        // a list of two tiers stops after three costs. For a ring or a missing link, the sum
        // gathered so far is returned and the failure logged.
        if (required == nullptr || depth >= tiers.size())
        {
            PV_LOG(L"The upgrade chain of tier %d does not reach level %d\n") % tier.mLevelId %
                targetLevelId;
            return cost;
        }
        current = required;
    }
}
