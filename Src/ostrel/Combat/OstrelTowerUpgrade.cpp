/*
 * Changes what a tower is worth: its level, its tier within that level, and the income and
 * passives that come with them. upgrade switches to another level's prototype, or opens the gem
 * exchange when money is short, while applyTierUpdate raises mTierLevel and keeps the prototype.
 * addTierBoost turns that tier level into added values in mBoost. After a level change the
 * passives are rebuilt from the new prototype.
 */
#include "Src/ostrel/Combat/OstrelTower.h"

#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/TowerModifiers.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Ports/TowerWorld.h"
#include "Src/ostrel/Ports/TutorialSink.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <cmath>

namespace
{

// The localised text with its "%d" replaced by the number.
std::wstring formatCount(const std::wstring& key, int number)
{
    std::wstring text = LocalStrings::Instance()->get(key);
    const size_t at = text.find(L"%d");
    // Just the first "%d" is replaced; a text without one comes back unchanged.
    if (at != std::wstring::npos)
        text.replace(at, 2, std::to_wstring(number));
    return text;
}

// One line of the upgrade text: the change of a value in whole percent. A
// value changing from or to a zero divisor has no percentage and no line.
void addChangeLine(std::wstring& text, const wchar_t* key, float numerator, float divisor)
{
    if (divisor == 0.0f)
        return;
    if (!text.empty())
        text += L"\n";
    // The cast cuts towards zero: from 8 to 9 is 12.5 percent and shows 12, from 200 to 150 shows
    // -25.
    text += formatCount(key, int((numerator / divisor - 1.0f) * 100.0f));
}

} // namespace

std::wstring OstrelTower::upgradeText(const ObjectProto& before, const ObjectProto& after) const
{
    std::wstring text;
    if (after.mR != before.mR)
        addChangeLine(text, L"towerUpgradeInfoRange", after.mR, before.mR);
    if (after.mStrength != before.mStrength && before.mStrength > 0.0f)
        addChangeLine(text, L"towerUpgradeInfoDamage", after.mStrength, before.mStrength);
    // The arguments are swapped because a shorter cooldown means a higher rate: going from 3 to 2
    // seconds gives 3 / 2 and a gain of 50 percent.
    if (after.mCooldown != before.mCooldown)
        addChangeLine(text, L"towerUpgradeInfoRof", before.mCooldown, after.mCooldown);
    if (after.mGoldIncome != before.mGoldIncome)
        addChangeLine(text, L"towerUpgradeInfoIncome", float(after.mGoldIncome),
                      float(before.mGoldIncome));
    return text;
}

void OstrelTower::upgrade(int levelId, float price)
{
    const ObjectProto* next = getProto(levelId);
    const ObjectProto* current = getProto(-1);
    if (next == nullptr || current == nullptr)
        return;
    if (price > float(mWorld.getMoney()))
    {
        // The gems cover the full price, not just the money that is lacking, and a fraction of a
        // gem counts as a whole one.
        const int gems = int(std::ceil(price / kGemsPerMoney));
        if (mWorld.getGems() < gems)
            return;
        // Nothing is paid and the tower stays as it is on this path; the request is stored and the
        // game speed is set to 0 while the dialog is up.
        mWorld.setPendingUpgrade(this, levelId, price);
        mWorld.getHud().showConfirmDialog(
            LocalStrings::Instance()->get(L"convertCristallToMoneyDialogTitle"),
            formatCount(L"convertCristallToMoneyDialogText", gems), kGemExchangeState);
        mWorld.setGameSpeed(0.0f);
        mWorld.setScreenState(kGemExchangeState);
        return;
    }
    mWorld.spendMoney(int(std::floor(price)));
    // Both prototypes were fetched before mLevelId changes, so the text compares the old level
    // with the new one.
    const std::wstring text = upgradeText(*current, *next);
    if (!text.empty())
        mWorld.addTextPopup(mSpotX, mSpotY - 30.0f, text, 2.5f);

    // The beam goes with the old tier: nothing may refer to it afterwards.
    stopBeam();
    mAnimationTime = 0.0f;
    // The new level must be set before setupPassives, which reads getProto(-1) again to decide
    // what to build.
    mLevelId = levelId;
    mTierLevel = 0;
    mState = kIdle;
    mTarget = nullptr;
    setupPassives();
    mWorld.sortTowers();
    updateSize();
    mWorld.startOneShotEffect(L"upgrade", mSpotX, mSpotY + 15.0f);
    mWorld.playSound(L"upgradeTower");
    mWorld.getTutorial().onEvent(L"tower_upgraded");
}

// Returns false with nothing spent or changed when a prototype is missing, the limit is reached or
// money is short. With mTierUpdates at 2 it can succeed at tier levels 0 and 1. The price is cut
// to whole money before it is compared.
bool OstrelTower::applyTierUpdate()
{
    const ObjectProto* proto = getProto(-1);
    if (proto == nullptr || mBaseProto == nullptr || mTierLevel >= mBaseProto->mTierUpdates)
        return false;
    const int price = int(proto->mTierCost);
    if (price > mWorld.getMoney())
        return false;
    mWorld.spendMoney(price);
    ++mTierLevel;
    mAnimationTime = 0.0f;
    mState = kIdle;
    return true;
}

void OstrelTower::addTierBoost()
{
    if (mBaseProto == nullptr || mTierLevel == 0)
        return;
    // The share is taken from the base prototype and added to mBoost, so calling this twice on the
    // same mBoost counts it twice. A mTierK of 0.25 at tier level 2 adds half the base strength.
    const float share = mBaseProto->mTierK * float(mTierLevel);
    mBoost->mR += share * mBaseProto->mR;
    mBoost->mStrength += share * mBaseProto->mStrength;
}

void OstrelTower::payGoldIncome()
{
    const ObjectProto* proto = getProto(-1);
    if (proto == nullptr || proto->mGoldIncome < 1)
        return;
    mWorld.playSound(L"tower" + std::to_wstring(proto->mId) + L"shot");
    const std::unique_ptr<ObjectProto> upgraded = mWorld.makeUpgradedProto(proto->mId);
    const int income = upgraded != nullptr ? upgraded->mGoldIncome : proto->mGoldIncome;
    // The spot's multiplier is applied last and the fraction dropped: an income of 15 at 1.5 pays
    // 22.
    const int amount = int(float(income) * getSpotBoost("income_mult"));
    mWorld.addPopup(mX, mY, 4, L"+" + std::to_wstring(amount));
    mWorld.addMoney(amount);
    mState = kFiring;
}

void OstrelTower::setupPassives()
{
    // Clearing first makes a repeated call replace the old passives instead of stacking them.
    // Without a prototype the tower is left with none.
    mPassives.clear();
    const ObjectProto* proto = getProto(-1);
    if (proto == nullptr)
        return;
    if (proto->mGoldIncome > 0)
        mPassives.push_back(std::make_unique<GoldIncomerModifier>(mWorld, *this, proto->mCooldown,
                                                                  proto->mGoldIncome));
    if (proto->mBoostTower)
        mPassives.push_back(std::make_unique<MagicTowerBoost>(mWorld, *this));
    if (proto->mShowInvisible)
        mPassives.push_back(std::make_unique<ShowInvisible>(mWorld, *this));
}
