/*
 * Loads upgrades from an XML file into a tree of owned objects and applies the player's bought
 * steps to prototypes, towers and game-wide values. The constructor fills the list once; the apply
 * methods only read it and learn about the player through the callbacks in UpgradeState. Both
 * object paths get their steps from collectSteps, which filters by activity and target, while
 * applyGlobal walks the list itself. An upgrade contributes at most one step, the one at the
 * bought index, so lower steps add nothing once a higher one is bought.
 */
#include "Src/ostrel/Progress/UpgradeList.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileUtils.h"
#include "Src/ostrel/Content/GameData.h"
#include "Src/ostrel/Ports/TowerBoostTarget.h"
#include "Src/ostrel/Progress/UnlockTable.h"
#include "Src/ostrel/Tables/AttributeBag.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace
{

// Calls visit for the first child named name and every element after it.
template <typename Visit>
void forEachFrom(const tinyxml2::XMLElement* parent, const char* name, Visit visit)
{
    // A null parent lets callers pass the result of FirstChildElement straight in: an upgrade
    // without "targets" or "steps" just keeps an empty list.
    if (parent == nullptr)
    {
        return;
    }
    for (const tinyxml2::XMLElement* child = parent->FirstChildElement(name); child != nullptr;
         child = child->NextSiblingElement())
    {
        visit(child);
    }
}

// Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
int truncated(float value)
{
    return int(std::trunc(value));
}

} // namespace

UpgradeStep::UpgradeStep(const tinyxml2::XMLElement* step)
{
    mCostG = step->IntAttribute("cost_g", 0);
    mCostR = step->IntAttribute("cost_r", 0);
    // Without this element mPercentages stays null, and boughtPercentages then reports the step as
    // having nothing to apply.
    if (const tinyxml2::XMLElement* attributes = step->FirstChildElement("attributes"))
    {
        mPercentages = std::make_unique<AttributeBag>(attributes);
    }
}

// Defined here because destroying the unique_ptr needs the full AttributeBag type, which the
// header only forward-declares.
UpgradeStep::~UpgradeStep() = default;

Upgrade::Upgrade(const tinyxml2::XMLElement* upgrade)
{
    mId = upgrade->IntAttribute("id", 0);
    mSection = upgrade->IntAttribute("section", 0);
    mIcon = readRowText(upgrade, "icon");
    // A rejected icon path is logged and emptied, but the upgrade still loads with its targets and
    // steps.
    if (!mIcon.empty() && !isSafeDataPath(mIcon))
    {
        PV_LOG(L"Upgrade %d names an icon outside the data folder: \"%s\"\n") % mId % mIcon;
        mIcon.clear();
    }
    if (const tinyxml2::XMLElement* unlock = upgrade->FirstChildElement("unlock"))
    {
        mUnlockEpisode = unlock->IntAttribute("episode", 0);
        mUnlockLevel = unlock->IntAttribute("level", 0);
    }
    forEachFrom(upgrade->FirstChildElement("targets"), "target",
                [this](const tinyxml2::XMLElement* target)
                { mTargets.push_back(target->IntAttribute("id", 0)); });
    // File order matters: a step's position here is the index that boughtLevel answers with, so
    // reordering steps changes which one a bought index selects.
    forEachFrom(upgrade->FirstChildElement("steps"), "step",
                [this](const tinyxml2::XMLElement* step)
                { mSteps.push_back(std::make_unique<UpgradeStep>(step)); });
}

Upgrade::~Upgrade() = default;

const UpgradeStep* Upgrade::getStep(int index) const
{
    // The sign is tested before the cast to size_t, because -1, meaning nothing bought, would
    // otherwise turn into a huge index.
    if (index < 0 || index >= int(mSteps.size()))
    {
        return nullptr;
    }
    return mSteps[size_t(index)].get();
}

// A target of -1 passes without asking the predicate. With no targets any_of gives false, so such
// an upgrade is never active.
bool Upgrade::isActive(const std::function<bool(int)>& isUnlocked) const
{
    return std::any_of(mTargets.begin(), mTargets.end(),
                       [&isUnlocked](int target) { return target == -1 || isUnlocked(target); });
}

bool Upgrade::isUnlocked(UnlockTable& unlocks, bool atFurthestLevel) const
{
    // Reuses isActive with one of the two table queries as its test. Capturing unlocks by
    // reference is enough, since the lambda runs before this call returns.
    return isActive(
        [&unlocks, atFurthestLevel](int target)
        {
            return atFurthestLevel ? unlocks.isUnlockedAtFurthestLevel(target)
                                   : unlocks.isUnlocked(target);
        });
}

bool Upgrade::targets(int objectId) const
{
    // An exact match only: -1 is no wildcard here, so a game-wide upgrade does not reach single
    // objects unless it lists their ids too.
    return std::find(mTargets.begin(), mTargets.end(), objectId) != mTargets.end();
}

UpgradeList::UpgradeList(const std::wstring& path)
{
    const std::string text = file::ReadTextFile(path);
    // Empty text ends the load without a log line, while text that does not parse is logged below.
    // Both leave the list empty.
    if (text.empty())
    {
        return;
    }
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
    {
        PV_LOG(L"%s cannot be read (%s); there are no upgrades\n") % path %
            base::ToWideString(document.ErrorStr(), base::StringEncoding::Utf8);
        return;
    }
    forEachFrom(document.FirstChildElement("upgrades"), "upgrade",
                [this](const tinyxml2::XMLElement* upgrade)
                { mUpgrades.push_back(std::make_unique<Upgrade>(upgrade)); });
}

UpgradeList::~UpgradeList() = default;

// Searches in file order, so the first upgrade wins if an id is repeated; an unknown id gives
// null.
const Upgrade* UpgradeList::findUpgrade(int id) const
{
    for (const std::unique_ptr<Upgrade>& upgrade : mUpgrades)
    {
        if (upgrade->mId == id)
        {
            return upgrade.get();
        }
    }
    return nullptr;
}

// Does not clear out first. The pointers are borrowed and stay valid while this list lives, since
// mUpgrades is filled only in the constructor.
void UpgradeList::collectSection(int section, std::vector<const Upgrade*>& out) const
{
    for (const std::unique_ptr<Upgrade>& upgrade : mUpgrades)
    {
        if (upgrade->mSection == section)
        {
            out.push_back(upgrade.get());
        }
    }
}

// Null covers three cases that callers treat alike: nothing bought, an index past the last step,
// and a step without percentages. The bag remains owned by its step.
AttributeBag* UpgradeList::boughtPercentages(const Upgrade& upgrade,
                                             const UpgradeState& state) const
{
    const UpgradeStep* step = upgrade.getStep(state.boughtLevel(upgrade.mId));
    return step != nullptr ? step->mPercentages.get() : nullptr;
}

std::vector<AttributeBag*> UpgradeList::collectSteps(int objectId,
                                                     const UpgradeState& state) const
{
    std::vector<AttributeBag*> steps;
    for (const std::unique_ptr<Upgrade>& upgrade : mUpgrades)
    {
        // The two tests differ: one unlocked target activates the whole upgrade, then this object
        // must be listed. With targets 3 and 7 and only 3 unlocked, object 7 gets the step as
        // well.
        if (!upgrade->isActive(state.isUnlocked) || !upgrade->targets(objectId))
        {
            continue;
        }
        if (AttributeBag* percentages = boughtPercentages(*upgrade, state))
        {
            steps.push_back(percentages);
        }
    }
    return steps;
}

void UpgradeList::applyToProto(ObjectProto& proto, const UpgradeState& state) const
{
    // Each step works on what the previous one left, so upgrades compound.
    for (AttributeBag* step : collectSteps(proto.mId, state))
    {
        const float radius = step->getFloat("radius");
        const float strength = step->getFloat("strength");
        const float cost = step->getFloat("cost");
        const float cooldown = step->getFloat("cooldown");
        const float goldIncome = step->getFloat("goldIncome");
        const float speed = step->getFloat("speed");
        // Reads the value already raised by earlier steps: two steps of 10 take a radius of 100 to
        // 110 and then 121.
        proto.mR = proto.mR + proto.mR * radius / 100.0f;
        // Strength gains round up and cost changes round down. Strength 15 with 10 gains 2, not
        // 1.5; cost 75 with -10 changes by -8 to 67.
        proto.mStrength = proto.mStrength + std::ceil(proto.mStrength * strength / 100.0f);
        proto.mCost = proto.mCost + std::floor(proto.mCost * cost / 100.0f);
        // Subtracted, so a positive percentage shortens the wait: 2.0 with 25 becomes 1.5.
        proto.mCooldown = proto.mCooldown - proto.mCooldown * cooldown / 100.0f;
        proto.mGoldIncome =
            proto.mGoldIncome + truncated(goldIncome / 100.0f * float(proto.mGoldIncome));
        proto.mSpeed = proto.mSpeed + std::floor(proto.mSpeed * speed / 100.0f);
    }
}

void UpgradeList::applyToTower(TowerBoostTarget& tower, const UpgradeState& state) const
{
    const ObjectProto* base = tower.getTierProto();
    if (base == nullptr)
    {
        return;
    }
    // Every step is taken on the tier's own values, so upgrades add up.
    ObjectProto& boost = tower.getBoostRecord();
    for (AttributeBag* step : collectSteps(base->mId, state))
    {
        // Gains accumulate in the boost record while base stays the reference, so two steps of 10
        // on a radius of 100 add 20, not 21. Nothing is cleared here before adding.
        boost.mR += step->getFloat("radius") / 100.0f * base->mR;
        boost.mStrength += std::ceil(step->getFloat("strength") / 100.0f * base->mStrength);
        boost.mCost += step->getFloat("cost") / 100.0f * base->mCost;
        boost.mCooldown -= step->getFloat("cooldown") / 100.0f * base->mCooldown;
        boost.mGoldIncome += truncated(step->getFloat("goldIncome") / 100.0f *
                                       float(base->mGoldIncome));
    }
}

GlobalUpgrades UpgradeList::applyGlobal(const UpgradeState& state) const
{
    GlobalUpgrades global;
    for (const std::unique_ptr<Upgrade>& upgrade : mUpgrades)
    {
        // The empty test must come first, since front() on an empty vector is undefined. Unlocks
        // are not asked about, because a -1 target is active for everyone.
        if (upgrade->mTargets.empty() || upgrade->mTargets.front() != -1)
        {
            continue;
        }
        AttributeBag* step = boughtPercentages(*upgrade, state);
        if (step == nullptr)
        {
            continue;
        }
        const float maxHP = step->getFloat("maxHP");
        const float enemyCost = step->getFloat("enemyCost");
        const float startBudget = step->getFloat("startBudget");
        // Only positive values are written, so a step that lacks one keeps what an earlier upgrade
        // set. maxHP is a plain count, 3 giving 3 lives, while the other two are percentages, 20
        // giving 0.2.
        if (maxHP > 0.0f)
        {
            global.extraLives = truncated(maxHP);
        }
        if (enemyCost > 0.0f)
        {
            global.killRewardFactor = enemyCost / 100.0f;
        }
        if (startBudget > 0.0f)
        {
            global.startGoldFactor = startBudget / 100.0f;
        }
    }
    return global;
}
