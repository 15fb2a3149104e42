/*
 * Turns presses and releases on the board of a running level into game actions. onMouseDown takes
 * the press and onPlayingClick the release; both convert canvas units to map units before they
 * test the map's objects. A release on a build spot or tower opens a context menu, and a later
 * press on one of its items builds, upgrades, sells or buys. mContextMenu and mAimedSpell carry
 * the choice from one input to the next. Gold and gems move through the wallet, while units,
 * towers and spells are reached through the combat port. A build short of gold can leave its order
 * in the mPending fields and stop the game behind a dialog.
 */
#include "Src/ostrel/Controller/OstrelMap.h"

#include "Core/Base/Formatter.h"
#include "Src/ostrel/Combat/OstrelTowerSpecial.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Controller/FloatingPopups.h"
#include "Src/ostrel/Controller/TowerContextMenu.h"
#include "Src/ostrel/Controller/WaveHint.h"
#include "Core/Render/ParticleEmitter.h"
#include "Src/ostrel/Map/BuildSpot.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Ports/CombatPort.h"
#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Ports/TowerView.h"
#include "Src/ostrel/Ports/TutorialSink.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <cmath>

namespace
{

constexpr int kTowerType = 1;
// The gold one gem stands for when buildTower offers gems for a price.
constexpr float kGoldPerGem = 50.0f;
// In map units, measured from the tower's position.
constexpr float kTowerReach = 50.0f;
constexpr int kInstantSpell = 4; // the spell button whose spell needs no aim

math::Point3 entryCentre(const SpotEntry& entry)
{
    return {entry.mRect.x + 0.5f * entry.mRect.width, entry.mRect.y + 0.5f * entry.mRect.height,
            0.0f};
}

} // namespace

// Undoes the map's offset first, then its scale, which must not be zero: with offset 100 and scale
// 2, canvas x 500 is map x 200.
math::Point3 OstrelMap::toMapPoint(int x, int y) const
{
    return {(float(x) - mMapOffset.x) / mMapScale, (float(y) - mMapOffset.y) / mMapScale, 0.0f};
}

// The position goes to the HUD and the tutorial before the press is handled. What follows in the
// playing state is a chain of tests: the wave hint, a unit and an open menu can all see the same
// press.
void OstrelMap::onMouseDown(int x, int y)
{
    mServices.mHud->onMouseMove(x, y);
    mServices.mTutorial->onMouseMove(x, y);
    if (mScreenState == kStatePlaying)
    {
        const math::Point3 point = toMapPoint(x, y);
        if (mWaveHint->hitTest(int(point.x), int(point.y)))
        {
            // Any UI block but 0 and 3 swallows a press on the hint entirely; not even the HUD
            // gets it.
            const int block = mServices.mHud->getUiBlock();
            if (block != 0 && block != 3)
            {
                return;
            }
            callWaveEarly(x, y);
        }
        // A press that hits no unit leaves the old selection in place.
        if (UnitView* unit = mServices.mCombat->findUnitAt(point.x, point.y))
        {
            mSelectedUnit = unit;
        }
        // close() leaves the menu object in mContextMenu, so the pointer alone does not tell
        // whether a menu is open.
        if (mContextMenu != nullptr && mContextMenu->mActive)
        {
            pressMenuItem(point.x, point.y);
            return;
        }
    }
    else if (mScreenState == kStateSplash && mServices.mHud->buttonNameAt(x, y) == L"done")
    {
        // The press still goes on to the HUD below, after the main menu was shown.
        mServices.mHud->closeTopWindow();
        mServices.mHud->showMainMenu();
    }
    mServices.mHud->onMouseDown(x, y);
}

// The coming wave starts at once; the seconds it would have taken pay two
// gold each.
void OstrelMap::callWaveEarly(int x, int y)
{
    mServices.mTutorial->onEvent(L"wave_forced");
    playSound(L"simple");
    // Computed before setTime is called with the hint's time, since the bonus is the gap between
    // the two. With the hint at 30 and the clock at 18.5, it is int(2 * 11.5) = 23 gold.
    const int bonus = int(2.0f * (mWaveHint->getTime() - mServices.mCombat->getClock()));
    mWallet->addMoney(bonus);
    mServices.mCombat->setTime(mWaveHint->getTime());
    mPopups->add(float(x), float(y), FloatingPopups::kMoney)->mText = L"+ " + std::to_wstring(bonus);
    mWaveHint->clearMarkers();
}

void OstrelMap::pressMenuItem(float x, float y)
{
    const int item = mContextMenu->itemAt(x, y);
    switch (mContextMenu->mKind)
    {
    case TowerContextMenu::kTowerMenu:
    case TowerContextMenu::kTierMenu:
        pressTowerItem(item);
        break;
    case TowerContextMenu::kBuildMenu:
    {
        // In the build menu a positive item is a prototype id; zero, a negative item or an unknown
        // id just closes the menu.
        const ObjectProto* proto = item > 0 ? mServices.mTables->findProto(item) : nullptr;
        if (proto == nullptr || mContextMenu->mSpotEntry == nullptr)
        {
            mContextMenu->close();
            break;
        }
        if (TowerView* tower = buildTower(*proto, *mContextMenu->mSpotEntry))
        {
            tower->clearTarget();
            mServices.mTutorial->onEvent(L"tower_built");
            mContextMenu->close();
        }
        break; // no money: the menu stays (the gems may have been offered)
    }
    default:
        pressPurchaseItem(item);
        break;
    }
}

// A positive item improves the tower, item 0 sells it, and a negative one only closes the menu.
void OstrelMap::pressTowerItem(int item)
{
    TowerView* tower = mContextMenu->mTower;
    if (item > 0 && tower != nullptr)
    {
        const ObjectProto* current = tower->getProto(-1);
        // Tier updates come before the next upgrade. With mTierUpdates 3, tier levels 0, 1 and 2
        // each take a tier update; at level 3 the level returns to 0 and the tower is upgraded to
        // the item.
        if (current != nullptr && current->mTierUpdates > tower->getTierLevel())
        {
            mServices.mCombat->applyTierUpdate(*tower);
        }
        else
        {
            tower->setTierLevel(0);
            mServices.mCombat->upgradeTower(*tower, item, mContextMenu->getItemPrice(item));
        }
    }
    else if (item == 0 && tower != nullptr)
    {
        // The spot is shown again before the sale, because the tower that knows its entry is gone
        // afterwards.
        if (SpotEntry* entry = tower->getSpotEntry())
        {
            entry->mVisible = true;
        }
        mContextMenu->mTower = nullptr; // it goes with the sale
        sellTower(*tower);
    }
    mContextMenu->close();
}

void OstrelMap::pressPurchaseItem(int item)
{
    SpotEntry* entry = mContextMenu->mSpotEntry;
    BuildSpot* spot = entry != nullptr ? entry->mSpot : nullptr;
    // Both prices are checked before either is paid, so a purchase is never half paid. Unlike a
    // failed build, a refused purchase closes the menu.
    if (item > 0 && spot != nullptr && mWallet->mMoney >= spot->mGoldCost &&
        mWallet->mGems >= spot->mGemCost)
    {
        mServices.mTutorial->onEvent(L"buildspot_bought");
        mWallet->spendMoney(spot->mGoldCost);
        mWallet->spendGems(spot->mGemCost);
        mScene->showSpotSprite(*entry, 0);
        spot->mOwned = true;
        // The spot is recorded by entry name, episode and level, next to the flag on the spot
        // itself.
        mServices.mProgress->addOwnedSpot(entry->mName, mEpisodeIndex, mLevelIndex);
        playSound(L"buySpot");
    }
    mContextMenu->close();
}

// Returns whether the release goes on to the HUD: only when nothing of the
// level was hit.
bool OstrelMap::onPlayingClick(int x, int y)
{
    HudPort& hud = *mServices.mHud;
    const math::Point3 point = toMapPoint(x, y);
    // An aimed spell comes first: a release off the spell buttons casts it even over a pick-up,
    // spot or tower.
    if (mAimedSpell >= 0 && hud.buttonIndexAt(x, y) == -1)
    {
        castAimedSpell(point.x, point.y);
        return false;
    }
    if (OstrelTowerSpecial* special =
            mServices.mCombat->findSpecialAt(int(point.x), int(point.y)))
    {
        mWallet->addGems(1);
        mServices.mCombat->collectPickUp(*special);
        return false;
    }
    // A name that pressHudButton refuses does not end the release; the tests below still run.
    if (const std::wstring name = hud.buttonNameAt(x, y); !name.empty() && pressHudButton(name))
    {
        return false;
    }
    const int index = hud.buttonIndexAt(x, y);
    if (mAimedSpell >= 0 && hud.getSpellButtonSpellId(mAimedSpell) == index)
    {
        mAimedSpell = -1;
        return false;
    }
    // An accepted aim falls through, so the release can still reach the tests below and the HUD.
    if (index != -1 && !aimSpell(index, x, y))
    {
        return false;
    }
    if (SpotEntry* entry = mScene != nullptr ? mScene->findEntryAt(point.x, point.y) : nullptr)
    {
        // With mTutorialSpot 3 only the entry named "#3" answers; a release on another spot is
        // swallowed. -1 lifts the limit.
        if (mTutorialSpot == -1 || entry->mName == L"#" + std::to_wstring(mTutorialSpot))
        {
            clickSpotEntry(*entry);
        }
        return false;
    }
    if (TowerView* tower = findTowerAt(point.x, point.y))
    {
        clickTower(*tower);
        return false;
    }
    return true;
}

// The speed and menu buttons; false for a name the controller leaves to
// the HUD, which then gives the button's own sound.
bool OstrelMap::pressHudButton(const std::wstring& name)
{
    static const wchar_t* const kHandled[] = {L"ok",           L"options_btn",    L"pause_btn_ac",
                                              L"play_btn_ac",  L"options_btn_ac", L"speed_btn_ac",
                                              L"pause_btn",    L"play_btn",       L"speed_btn"};
    // The "_ac" names have no branch below: they give the sound and use up the release. The same
    // happens to play_btn and speed_btn while the UI block forbids them.
    if (std::find(std::begin(kHandled), std::end(kHandled), name) == std::end(kHandled))
    {
        return false;
    }
    playSound(L"simple");
    const int block = mServices.mHud->getUiBlock();
    if (name == L"ok")
    {
        mServices.mHud->closeTopWindow();
    }
    else if (name == L"options_btn")
    {
        openIngameMenu();
    }
    else if (name == L"pause_btn")
    {
        mGameSpeed = 0.0f;
        updateSpeedButtons();
    }
    else if (name == L"play_btn" && block <= 1)
    {
        mGameSpeed = 1.0f;
        updateSpeedButtons();
        mServices.mTutorial->onEvent(L"game_play");
    }
    else if (name == L"speed_btn" && block == 0)
    {
        mGameSpeed = 2.0f;
        updateSpeedButtons();
    }
    return true;
}

// Aims the spell of the button; the last button's spell is cast at once at
// the release point. False when the tutorial or the index refuses it.
bool OstrelMap::aimSpell(int index, int x, int y)
{
    HudPort& hud = *mServices.mHud;
    if (hud.getUiBlock() != 0 || index == -2 || index >= hud.getSpellButtonCount())
    {
        return false;
    }
    mAimedSpell = index;
    playSound(L"simple");
    if (mAimIndicator != nullptr)
    {
        mAimIndicator->SetPosition(hud.getSpellButtonPosition(index), 0);
    }
    // Cast from here, the spell leaves mAimedSpell at -1 again, so no second release is needed.
    if (index == kInstantSpell)
    {
        castAimedSpell(float(x), float(y));
    }
    return true;
}

// Needs a button index in mAimedSpell. It is reset last, because both the spell id and the
// cooldown are looked up by it.
void OstrelMap::castAimedSpell(float x, float y)
{
    const int spellId = mServices.mHud->getSpellButtonSpellId(mAimedSpell);
    w7::SoundTags::Instance()->play(L"spell" + std::to_wstring(spellId));
    mServices.mCombat->castSpell(spellId, x, y);
    mServices.mHud->startSpellCooldown(mAimedSpell);
    mAimedSpell = -1;
}

// A release while a menu is open: the menu of what was hit closes, any
// other goes at once. False when no menu was open.
bool OstrelMap::dismissMenu(bool hitItsOwner)
{
    if (mContextMenu == nullptr)
    {
        return false;
    }
    if (hitItsOwner)
    {
        mContextMenu->close();
    }
    else
    {
        mContextMenu.reset();
    }
    return true;
}

// A release that dismisses a menu opens no new one, so moving from one spot to another takes two.
// The ownership of the spot then decides between building and purchase.
void OstrelMap::clickSpotEntry(SpotEntry& entry)
{
    if (dismissMenu(mContextMenu != nullptr && mContextMenu->mSpotEntry == &entry))
    {
        return;
    }
    auto menu = std::make_unique<TowerContextMenu>(getMenuContext());
    if (entry.mSpot != nullptr && entry.mSpot->mOwned)
    {
        menu->setupBuildMenu(&entry);
    }
    else
    {
        menu->setupPurchaseMenu(&entry);
    }
    const math::Point3 centre = entryCentre(entry);
    openMenu(std::move(menu), centre.x, centre.y);
}

void OstrelMap::clickTower(TowerView& tower)
{
    if (dismissMenu(mContextMenu != nullptr && mContextMenu->mTower == &tower))
    {
        return;
    }
    auto menu = std::make_unique<TowerContextMenu>(getMenuContext());
    menu->setupTowerMenu(&tower);
    openMenu(std::move(menu), tower.mX, tower.mY);
    const SpotEntry* entry = tower.getSpotEntry();
    // The comparison is exact: only an entry centred on (896, 563) sends the event, such as one at
    // (864, 531) measuring 64 by 64. Moving that spot in the level silences it.
    if (entry != nullptr && entryCentre(*entry).x == 896.0f && entryCentre(*entry).y == 563.0f)
    {
        mServices.mTutorial->onEvent(L"tower_select_3");
    }
}

// The centre is in map units, like the points pressMenuItem tests. The menu that was held before
// is destroyed.
void OstrelMap::openMenu(std::unique_ptr<TowerContextMenu> menu, float x, float y)
{
    menu->mCentreX = x;
    menu->mCentreY = y;
    mContextMenu = std::move(menu);
}

TowerView* OstrelMap::buildTower(const ObjectProto& prototype, SpotEntry& entry)
{
    // Upgrades are applied to a copy, so the shared prototype keeps its own cost; the copy only
    // serves to find the price.
    ObjectProto working;
    working.copyFrom(prototype);
    mServices.mUpgrades->applyToProto(working, getUpgradeState());
    const float price = working.mCost;
    if (price > float(mWallet->mMoney))
    {
        // Gems are counted from the whole price, not from the missing gold, and rounded up: a
        // price of 120 gives 2.4, so 3 gems.
        const int gems = int(std::ceil(price / kGoldPerGem));
        if (mWallet->mGems >= gems)
        {
            // The order is kept for the answer to the dialog. The prototype is remembered by id,
            // the spot by pointer, so the entry must outlive the question.
            mPendingBuildId = prototype.mId;
            mPendingSpot = &entry;
            mPendingBuildPrice = price;
            LocalStrings& strings = *LocalStrings::Instance();
            base::Formatter<wchar_t> text(strings.get(L"convertCristallToMoneyDialogText"));
            text % gems;
            text.Finish();
            mServices.mHud->showConfirmDialog(strings.get(L"convertCristallToMoneyDialogTitle"),
                                              text.mText, kStatePlaying);
            // Time stops and the input passes to the exchange state; the speed buttons are
            // refreshed only once the new speed is set.
            mGameSpeed = 0.0f;
            mScreenState = kStateGemExchange;
            updateSpeedButtons();
        }
        return nullptr;
    }
    mWallet->spendMoney(int(price));
    return placeTower(prototype, entry);
}

// Deletes the tower at the end, so the caller must drop its own pointers to it and not touch the
// reference again.
void OstrelMap::sellTower(TowerView& tower)
{
    const ObjectProto* current = tower.getProto(-1);
    // Costs lose their fractions one by one, before the ratio is applied. Only the direct parent
    // is added, not the whole chain of upgrades.
    int value = current != nullptr ? int(current->mCost) : 0;
    // Only a parent that is a tower of the sheets adds its cost.
    const ObjectProto* parent = current != nullptr && current->mParent != -1
                                    ? mServices.mTables->findProto(current->mParent)
                                    : nullptr;
    if (parent != nullptr && parent->mType == kTowerType)
    {
        value += int(parent->mCost);
    }
    // The refund is rounded down: costs of 70 and 55 at a ratio of 0.75 give 93.75, so 93 gold.
    mWallet->addMoney(int(std::floor(mServices.mTables->getSellRatio() * float(value))));

    mServices.mCombat->removeTower(tower);
    mServices.mCombat->releaseHold(tower);
    startFreeEmitter("build", {tower.mX, tower.mY, 0.0f});
    playSound(L"sellTower");
    // A pending gem upgrade must not keep pointing at the tower deleted below.
    if (mPendingTower == &tower)
    {
        mPendingTower = nullptr;
    }
    mServices.mCombat->deleteTower(tower);
}

// Takes the first match in the combat's order, not the nearest. The distance must be below 50: a
// point 30 and 40 units off lies at exactly 50 and misses, unless the tower's pick-up is there.
TowerView* OstrelMap::findTowerAt(float x, float y) const
{
    for (TowerView* tower : mServices.mCombat->getTowers())
    {
        if (std::hypot(tower->mX - x, tower->mY - y) < kTowerReach ||
            tower->hasPickUpAt(int(x), int(y)))
        {
            return tower;
        }
    }
    return nullptr;
}
