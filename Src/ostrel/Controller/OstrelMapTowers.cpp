// The controller as the towers, their bullets and the spells see it.
#include "Src/ostrel/Controller/OstrelMap.h"

#include "Core/Base/StringUtils.h"
#include "Core/Render/ParticleEmitter.h"
#include "Src/ostrel/Combat/OstrelTower.h"
#include "Src/ostrel/Content/EffectHandle.h"
#include "Src/ostrel/Controller/FloatingPopups.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Src/ostrel/Tables/ObjectProto.h"

void OstrelMap::spendMoney(int amount)
{
    // Spending is an addition with the sign turned: an amount of 30 reaches the wallet as -30, so
    // callers pass the price as a positive number.
    mWallet->addMoney(-amount);
}

void OstrelMap::sortTowers()
{
    sortBoostTowersFirst(mTowers);
}

void OstrelMap::startOneShotEffect(const std::wstring& name, float x, float y)
{
    startFreeEmitter(base::ToNarrowString(name).c_str(), math::Point3{x, y, 0.0f});
}

// startWorldEffect returns nothing, so a longer list is the sign that an effect was really added.
// Without that check back() would turn some earlier effect, or read an empty list. This relies on
// new effects being appended at the end.
void OstrelMap::startDirectedWorldEffect(const std::wstring& name, float x, float y,
                                         float direction)
{
    const size_t before = mWorldEffects.size();
    startWorldEffect(base::ToNarrowString(name).c_str(), math::Point3{x, y, 0.0f});
    if (mWorldEffects.size() > before)
    {
        mWorldEffects.back()->mEmitter->SetDirection(direction);
    }
}

// Finds its new effect by the list's growth, as startDirectedWorldEffect does, and sets the speed
// of that one.
void OstrelMap::startPacedWorldEffect(const std::wstring& name, float x, float y, float speed)
{
    const size_t before = mWorldEffects.size();
    startWorldEffect(base::ToNarrowString(name).c_str(), math::Point3{x, y, 0.0f});
    if (mWorldEffects.size() > before)
    {
        mWorldEffects.back()->mSpeed = speed;
    }
}

void OstrelMap::addTextPopup(float x, float y, const std::wstring& text, float seconds)
{
    constexpr int kTextOnly = 5;
    FloatingPopup* popup = mPopups->add(x, y, kTextOnly);
    popup->mText = text;
    popup->mLifetime = seconds;
}

// The caller owns the result and may change it, since the upgrades go into a copy and the table's
// own line stays as loaded. Null means there are no tables or no line with this id.
std::unique_ptr<ObjectProto> OstrelMap::makeUpgradedProto(int id) const
{
    const ObjectProto* proto = mServices.mTables != nullptr ? mServices.mTables->findProto(id)
                                                            : nullptr;
    if (proto == nullptr)
    {
        return nullptr;
    }
    auto copy = std::make_unique<ObjectProto>();
    copy->copyFrom(*proto);
    applyUpgrades(*copy);
    return copy;
}

void OstrelMap::applyUpgrades(ObjectProto& proto) const
{
    if (mServices.mUpgrades != nullptr)
    {
        mServices.mUpgrades->applyToProto(proto, getUpgradeState());
    }
}

void OstrelMap::setPendingUpgrade(OstrelTower* tower, int levelId, float price)
{
    // The cast picks the overload that takes a TowerView; without it the call would choose this
    // method again and never end.
    setPendingUpgrade(static_cast<TowerView*>(tower), levelId, price);
}

render::Image* OstrelMap::getStarImage(int stars) const
{
    // One to three stars use indices 0 to 2; a count outside that range gives null instead of
    // reading past the images.
    return stars >= 1 && stars <= 3 ? mStarImages[stars - 1] : nullptr;
}
