#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLElement;
}

class AttributeBag;
class ObjectProto;
class TowerBoostTarget;
class UnlockTable;

// What applying upgrades asks about the player: the bought step index of an
// upgrade (-1 none; the progress store answers -1 in hardcore mode), and
// whether an object id is unlocked at the level being played.
struct UpgradeState
{
    std::function<int(int upgradeId)> boughtLevel;
    std::function<bool(int objectId)> isUnlocked;
};

// The game-wide values of the bought global upgrades; 0 means none.
struct GlobalUpgrades
{
    int extraLives = 0;
    float killRewardFactor = 0.0f;
    float startGoldFactor = 0.0f;
};

// One step of an upgrade: its gem price and its percentages.
class UpgradeStep
{
public:
    explicit UpgradeStep(const tinyxml2::XMLElement* step);
    ~UpgradeStep();

    int mCostG = 0; // not used by the game
    int mCostR = 0; // the price in gems
    std::unique_ptr<AttributeBag> mPercentages; // null without "attributes"
};

class Upgrade
{
public:
    explicit Upgrade(const tinyxml2::XMLElement* upgrade);
    ~Upgrade();

    // Null when index is negative or past the last step.
    const UpgradeStep* getStep(int index) const;
    // Offered in the shop: a target is the whole game (-1) or is unlocked at
    // the level being played, or with atFurthestLevel at the player's
    // furthest level. False without targets.
    bool isUnlocked(UnlockTable& unlocks, bool atFurthestLevel) const;
    // Applies at all: a target is -1 or passes the test.
    bool isActive(const std::function<bool(int)>& isUnlocked) const;
    bool targets(int objectId) const;

    int mId = 0;
    int mSection = 0;
    int mUnlockEpisode = 0;
    int mUnlockLevel = 0;
    std::wstring mIcon;
    std::vector<int> mTargets;
    std::vector<std::unique_ptr<UpgradeStep>> mSteps;
};

// The permanent upgrades of "ostrel/upgrades.xml" and how their bought steps
// make prototypes, towers and the whole game stronger.
class UpgradeList
{
public:
    // A missing or unreadable file gives no upgrades.
    explicit UpgradeList(const std::wstring& path);
    ~UpgradeList();
    UpgradeList(const UpgradeList&) = delete;
    UpgradeList& operator=(const UpgradeList&) = delete;

    const Upgrade* findUpgrade(int id) const;
    // Appends every upgrade of the shop section, in file order.
    void collectSection(int section, std::vector<const Upgrade*>& out) const;
    const std::vector<std::unique_ptr<Upgrade>>& getUpgrades() const { return mUpgrades; }

    // Compounds the bought steps that apply to the prototype's id into it.
    void applyToProto(ObjectProto& proto, const UpgradeState& state) const;
    // Adds the bought steps for the tower's tier, each taken on the tier's
    // base values, to its boost record.
    void applyToTower(TowerBoostTarget& tower, const UpgradeState& state) const;
    // The values of the bought upgrades whose first target is -1; a later
    // step replaces an earlier one.
    GlobalUpgrades applyGlobal(const UpgradeState& state) const;

private:
    // The bought steps with percentages that apply to the object id, in
    // file order.
    std::vector<AttributeBag*> collectSteps(int objectId, const UpgradeState& state) const;
    AttributeBag* boughtPercentages(const Upgrade& upgrade, const UpgradeState& state) const;

    std::vector<std::unique_ptr<Upgrade>> mUpgrades;
};
