#pragma once

#include "Tools/datacheck/Report.h"

#include <optional>
#include <string>
#include <vector>

namespace datacheck
{

inline const char* const kUpgradesFile = "ostrel/upgrades.xml";

// upgrades.xml as the shop reads it: every element from the first "upgrade"
// on is an upgrade, every element from the first "target" and "step" on a
// target and a step.
struct UpgradeAttribute
{
    int mLine = 0;
    std::optional<std::string> mName;
    std::optional<std::string> mValue;
};

struct UpgradeStep
{
    int mLine = 0;
    std::optional<std::string> mCostR;
    std::vector<UpgradeAttribute> mAttributes;
};

struct UpgradeTarget
{
    int mLine = 0;
    std::optional<std::string> mId;
    int mIdValue = 0;
};

struct Upgrade
{
    int mLine = 0;
    std::string mElement;
    std::optional<std::string> mId;
    int mIdValue = 0;
    std::optional<std::string> mSection;
    int mSectionValue = 0;
    std::string mIcon;
    bool mHasTargets = false;
    std::vector<UpgradeTarget> mTargets;
    std::vector<UpgradeStep> mSteps;

    // A first target of -1.
    bool IsGlobal() const { return !mTargets.empty() && mTargets.front().mIdValue == -1; }
};

struct UpgradesFile
{
    bool mFound = false;
    bool mReadable = false;
    std::vector<Problem> mProblems;
    std::vector<Upgrade> mUpgrades;
};

UpgradesFile ReadUpgrades(const std::optional<std::string>& bytes);

} // namespace datacheck
