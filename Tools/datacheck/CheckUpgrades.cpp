/*
 * Checks the shop's upgrades against the sheets' prototypes, the shop layout and the strings, and
 * reports what does not match. CheckUpgrades runs one UpgradeChecks, whose Run walks the upgrades
 * in file order and passes each to the checks of its icon, targets, steps and strings. The ids and
 * sections seen so far are kept across the loop, to find repeated ids and sections left without an
 * upgrade. The current upgrade's name and line are held in members, which must be set before a
 * check reports through Error.
 */
#include "Tools/datacheck/Checks.h"
#include "Tools/datacheck/Datacheck.h"
#include "Tools/datacheck/Sheets.h"
#include "Tools/datacheck/Text.h"
#include "Tools/datacheck/UpgradesFile.h"

#include <map>
#include <set>

namespace datacheck
{

namespace
{

constexpr int kSectionCount = 3;
// The upper limit tested in CheckSteps; the number in that message is written out separately, so
// both must change together.
constexpr size_t kMostSteps = 5;
const char* const kShopLayout = "ostrel/shop";
const std::set<std::string> kTargetNames = {"cost",     "strength",   "radius",
                                            "cooldown", "goldIncome", "speed"};
const std::set<std::string> kGlobalNames = {"maxHP", "enemyCost", "startBudget"};

class UpgradeChecks
{
public:
    UpgradeChecks(DataSet& data, Report& report) : mData(data), mReport(report) {}

    void Run()
    {
        const UpgradesFile& upgrades = mData.GetUpgrades();
        if (!upgrades.mFound)
        {
            return;
        }
        // Problems found while reading are added before the readable test, so they are reported
        // even when the upgrades themselves cannot be checked.
        mReport.Add(upgrades.mProblems);
        if (!upgrades.mReadable)
        {
            return;
        }
        mReport.GetCounts().mUpgrades += int(upgrades.mUpgrades.size());
        std::map<int, int> ids;
        std::set<int> sections;
        for (const Upgrade& upgrade : upgrades.mUpgrades)
        {
            mElement = "upgrade " + upgrade.mId.value_or("?");
            mLine = upgrade.mLine;
            // The element is reported but still checked as an upgrade below, because it is read as
            // one.
            if (upgrade.mElement != "upgrade")
            {
                Error("<" + upgrade.mElement +
                      "> is read as an upgrade: every element after the first upgrade is one");
            }
            // An id that is not an integer never enters the map, so it cannot count as a
            // duplicate. For a repeated id emplace changes nothing and returns the earlier entry,
            // whose line goes into the message.
            if (!upgrade.mId || !IsInteger(*upgrade.mId))
            {
                Error("id is not an integer");
            }
            else if (auto [earlier, added] = ids.emplace(upgrade.mIdValue, upgrade.mLine); !added)
            {
                Error("the id is already used at line " + std::to_string(earlier->second));
            }
            // The text is tested before the number, so mSectionValue is used only when it came
            // from an integer.
            if (!upgrade.mSection || !IsInteger(*upgrade.mSection) || upgrade.mSectionValue < 0 ||
                upgrade.mSectionValue >= kSectionCount)
            {
                Error("section " + Quoted(upgrade.mSection.value_or("")) + " is not 0, 1 or 2");
            }
            else
            {
                // Only valid sections are entered. An upgrade with section 3 gives its own error
                // and does not fill a tab.
                sections.insert(upgrade.mSectionValue);
            }
            CheckIcon(upgrade);
            CheckTargets(upgrade);
            CheckSteps(upgrade);
            CheckStrings(upgrade);
        }
        for (int section = 0; section < kSectionCount; ++section)
        {
            if (sections.count(section) == 0)
            {
                // Goes to the report directly: Error would add the name and line of the last
                // upgrade, while this fault belongs to none.
                mReport.Error(kUpgradesFile, 0, "section " + std::to_string(section),
                              "no upgrade: the shop tab stays disabled");
            }
        }
    }

private:
    // A line of 0, the default, means the line of the current upgrade. Checks of targets, steps'
    // costs and attributes pass their own line.
    void Error(const std::string& what, int line = 0)
    {
        mReport.Error(kUpgradesFile, line != 0 ? line : mLine, mElement, what);
    }

    void CheckIcon(const Upgrade& upgrade)
    {
        const std::string& icon = upgrade.mIcon;
        // CheckDataPath has already reported a bad path when it returns false, so a return is
        // enough here.
        if (!CheckDataPath(mReport, icon, kUpgradesFile, upgrade.mLine, mElement))
        {
            return;
        }
        // The name is put after "icons/" below, so it must be a plain name: "bow" leads to the
        // layer "icons/bow".
        if (icon.find('/') != std::string::npos || HasUpperCase(icon))
        {
            Error("icon " + Quoted(icon) + " is a lower-case layer name after icons/, without '/'");
            return;
        }
        LayerFolder* shop = mData.GetLayerFolder(kShopLayout);
        if (shop != nullptr && !shop->HasPicture("icons/" + icon))
        {
            Error("the shop has no picture icons/" + icon + " in " + kShopLayout);
        }
    }

    void CheckTargets(const Upgrade& upgrade)
    {
        if (upgrade.mTargets.empty())
        {
            Error("no targets: the upgrade applies to nothing and is never unlocked");
            return;
        }
        const Sheets& sheets = mData.GetSheets();
        for (size_t i = 0; i < upgrade.mTargets.size(); ++i)
        {
            // The index is needed because -1 is accepted only at position 0. The targets 5, -1
            // give an error for the second one, while -1 in front passes.
            const UpgradeTarget& target = upgrade.mTargets[i];
            if (!target.mId || !IsInteger(*target.mId))
            {
                Error("target id " + Quoted(target.mId.value_or("")) + " is not an integer",
                      target.mLine);
            }
            else if (target.mIdValue == -1 && i > 0)
            {
                Error("-1 (global) counts only as the first target", target.mLine);
            }
            else if (target.mIdValue != -1 && sheets.Any() &&
                     sheets.FindProto(target.mIdValue) == nullptr)
            {
                Error("target " + std::to_string(target.mIdValue) + " names no prototype",
                      target.mLine);
            }
        }
    }

    void CheckSteps(const Upgrade& upgrade)
    {
        // A wrong number of steps does not end the check; the steps that are there are still
        // examined.
        if (upgrade.mSteps.empty() || upgrade.mSteps.size() > kMostSteps)
        {
            Error(std::to_string(upgrade.mSteps.size()) +
                  " steps; an upgrade has 1 to 5 (the star slots)");
        }
        // Global upgrades and upgrades of targets know different attributes: "maxHP" passes only
        // for the first kind and "cost" only for the second.
        const std::set<std::string>& names = upgrade.IsGlobal() ? kGlobalNames : kTargetNames;
        for (const UpgradeStep& step : upgrade.mSteps)
        {
            // The order matters: the value must exist and be an integer before ReadInt compares it
            // with 0. A price of 0 is allowed.
            if (!step.mCostR || !IsInteger(*step.mCostR) || ReadInt(*step.mCostR) < 0)
            {
                Error("cost_r " + Quoted(step.mCostR.value_or("")) +
                          " is not a gem price of 0 or more",
                      step.mLine);
            }
            for (const UpgradeAttribute& attribute : step.mAttributes)
            {
                // Name and value are tested separately, so one attribute can give two errors. The
                // value may be any number, unlike the cost, which must be an integer.
                if (!attribute.mName || names.count(*attribute.mName) == 0)
                {
                    Error("the attribute " + Quoted(attribute.mName.value_or("")) +
                              " is not read for " +
                              (upgrade.IsGlobal() ? "a global upgrade" : "an upgrade of targets"),
                          attribute.mLine);
                }
                if (!attribute.mValue || !IsNumber(*attribute.mValue))
                {
                    Error("the value " + Quoted(attribute.mValue.value_or("")) +
                              " is not a number",
                          attribute.mLine);
                }
            }
        }
    }

    void CheckStrings(const Upgrade& upgrade)
    {
        // Steps count from 0 in the keys. Upgrade 4 with two steps needs upgrade_4_name,
        // upgrade_4_step0, upgrade_4_step1 and upgrade_4_complete.
        const std::string prefix = "upgrade_" + std::to_string(upgrade.mIdValue) + "_";
        RequireString(mData, mReport, prefix + "name", kUpgradesFile, upgrade.mLine, mElement);
        for (size_t step = 0; step < upgrade.mSteps.size(); ++step)
        {
            // A missing step text is reported at the line of its step, the name and the closing
            // text at the line of the upgrade.
            RequireString(mData, mReport, prefix + "step" + std::to_string(step), kUpgradesFile,
                          upgrade.mSteps[step].mLine, mElement);
        }
        RequireString(mData, mReport, prefix + "complete", kUpgradesFile, upgrade.mLine,
                      mElement);
    }

    DataSet& mData;
    Report& mReport;
    std::string mElement;
    // The line of the current upgrade, used by Error when no other line is given.
    int mLine = 0;
};

} // namespace

void CheckUpgrades(DataSet& data, Report& report)
{
    UpgradeChecks(data, report).Run();
}

} // namespace datacheck
