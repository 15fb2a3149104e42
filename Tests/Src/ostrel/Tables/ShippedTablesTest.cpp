/*
 * Copies the shipped sheets into a ProgressWorld, starts it and checks that the ids, tiers,
 * upgrades and unlocks the game relies on come out of the real data. The tests read through the
 * loaded tables and not from the text, so they break when either the data or a reader changes.
 */
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Progress/UnlockTable.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/AttributeBag.h"
#include "Src/ostrel/Tables/DataSheets.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Src/ostrel/Tables/ObjectProto.h"
#include "Tests/Data/ShippedData.h"
#include "Tests/Src/ostrel/Fakes/ProgressWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// The tables of the data set as the game reads them, from a copy of the
// shipped text files.
class ShippedTablesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"towers_sheet.csv", "units_sheet.csv", "ammo_sheet.csv",
                                 "setup_sheet.csv", "upgrades.xml", "unlocks.csv"})
        {
            // The same relative path names the shipped file and its copy. The copies must be in
            // place before Start(), which loads them.
            const std::string rel = std::string("ostrel/") + name;
            mWorld.mData.Write(rel, testdata::ReadShippedFile(rel));
        }
        mWorld.Start();
    }

    // Looks for the tier in the base's own mTiers list; an unknown base gives false.
    bool isTierOf(int base, int tier)
    {
        const ObjectProto* proto = mWorld.Tables().findProto(base);
        return proto != nullptr &&
               std::any_of(proto->mTiers.begin(), proto->mTiers.end(),
                           [tier](const auto& t) { return t->mId == tier; });
    }

    test::ProgressWorld mWorld;
};

TEST_F(ShippedTablesTest, EveryTowerLineHasItsTiersUnderItsBase)
{
    for (int line : {10000, 20000, 30000, 40000})
    {
        const ObjectProto* base = mWorld.Tables().findProto(line);
        ASSERT_NE(base, nullptr) << line;
        EXPECT_EQ(base->mParent, -1) << line;
        EXPECT_EQ(base->mType, 1) << line;
        for (int tier : {line + 1, line + 2, line + 100, line + 200})
        {
            EXPECT_TRUE(isTierOf(line, tier)) << tier;
            EXPECT_GT(mWorld.Tables().findProto(tier)->mCost, 0.0f) << tier;
        }
    }
    EXPECT_NE(mWorld.Tables().findProto(11), nullptr); // the hatchling the brood spawns
    EXPECT_EQ(mWorld.Tables().getSetup().getEpisodeCount(), 3);
    EXPECT_GT(mWorld.Tables().getSetup().getTotalLevelCount(), 0);
}

TEST_F(ShippedTablesTest, UpgradesAndUnlocksRead)
{
    const UpgradeList& upgrades = mWorld.Upgrades();
    ASSERT_EQ(upgrades.getUpgrades().size(), 12u);
    for (const auto& upgrade : upgrades.getUpgrades())
    {
        EXPECT_FALSE(upgrade->mIcon.empty()) << upgrade->mId;
        // Fatal, because the next check dereferences the step.
        ASSERT_NE(upgrade->getStep(0), nullptr) << upgrade->mId;
        EXPECT_NE(upgrade->getStep(0)->mPercentages, nullptr) << upgrade->mId;
    }

    UnlockTable unlocks(mWorld.mContext, mWorld.Progress());
    EXPECT_TRUE(unlocks.isUnlocked(10000));
    EXPECT_FALSE(unlocks.isUnlocked(40200));
    // The same UnlockTable answers differently once the context moves, so it must look at the
    // current episode and level on each question.
    mWorld.mContext.mEpisode = 1;
    mWorld.mContext.mLevel = 3;
    EXPECT_TRUE(unlocks.isUnlocked(40200));
}

} // namespace
