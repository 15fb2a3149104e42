/*
 * Loads the game's tables from sheets in a temporary data folder and looks prototypes up by id.
 * load() reads units, towers and ammo into one list of top-level prototypes with their tiers
 * beneath them, and the setup sheet into a separate table. A second load() builds the prototypes
 * anew but only overwrites the setup rows it finds. Tests write their sheets before calling
 * load(), and absent sheets simply give empty tables.
 */
#include "Src/ostrel/Tables/GameTables.h"

#include "Core/Base/Singletone.h"
#include "Src/ostrel/Tables/DataSheets.h"
#include "Src/ostrel/Tables/ObjectProto.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/UserDataRoot.h"

#include <gtest/gtest.h>

namespace
{

class GameTablesTest : public testing::Test
{
protected:
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    // The setup sheet is not among these: the test that needs it writes it separately.
    void writeSheets(const std::string& towers, const std::string& units, const std::string& ammo)
    {
        mData.Write("ostrel/towers_sheet.csv", towers);
        mData.Write("ostrel/units_sheet.csv", units);
        mData.Write("ostrel/ammo_sheet.csv", ammo);
    }

    // Only the outer list is walked, so a tier shows up here only if it was wrongly left at the
    // top level.
    std::vector<int> topLevelIds() const
    {
        std::vector<int> ids;
        for (const auto& proto : mTables.getSheets()->getProtos())
        {
            ids.push_back(proto->mId);
        }
        return ids;
    }

    // An id that is not found gives -999, so a failed lookup shows as a wrong number and not as a
    // crash.
    int findId(int id) const
    {
        const ObjectProto* proto = mTables.findProto(id);
        return proto != nullptr ? proto->mId : -999;
    }

    // Declared before the tables, so the folder exists when they are built and until they are
    // gone.
    test::DataRoot mData;
    GameTables mTables;
};

TEST_F(GameTablesTest, UnitsThenTowersThenAmmoWithTheirTiers)
{
    // The towers are the first argument here, yet the units come first in the loaded list. Tower
    // 20000 has an empty parent, which reads as -1 and leaves it at the top level.
    writeSheets("id;parent;cost\n10000;-1;70\n10001;10000;80\n20000;;90\n",
                "id;parent\n1;-1\n101;1\n", "id\n2001\n");
    // There are no sheets at all until the first load.
    EXPECT_EQ(mTables.getSheets(), nullptr);
    mTables.load();
    EXPECT_EQ(topLevelIds(), (std::vector<int>{1, 10000, 20000, 2001}));
    EXPECT_EQ(findId(101), 101);
    EXPECT_EQ(mTables.findProto(10001)->mCost, 80.0f);
    EXPECT_EQ(mTables.findProto(10001)->mParent, 10000);
    EXPECT_EQ(mTables.findProto(20000)->mParent, -1);
    EXPECT_EQ(findId(2001), 2001);
    EXPECT_EQ(mTables.findProto(5), nullptr);
    // None of the sheets written here sets these two, so they show what a load leaves in their
    // absence.
    EXPECT_FLOAT_EQ(mTables.getSellRatio(), 0.5f);
    EXPECT_EQ(mTables.getInitialGems(), 0);
}

TEST_F(GameTablesTest, FindSearchesEachPrototypeWithItsTiersInTurn)
{
    // Id 5 is a tier of the first row and a later top-level row; id 7 twice.
    writeSheets("", "id;parent;cost\n1;-1;0\n5;1;10\n5;-1;20\n7;-1;30\n7;-1;40\n", "");
    mTables.load();
    // The search enters the tiers of row 1 before going on to the next top-level row, so it meets
    // the 5 that costs 10 before the one that costs 20.
    EXPECT_EQ(mTables.findProto(5)->mCost, 10.0f);
    // Of two rows with the same id, the first is found.
    EXPECT_EQ(mTables.findProto(7)->mCost, 30.0f);
}

TEST_F(GameTablesTest, ReloadReplacesPrototypesAndKeepsSetupRows)
{
    writeSheets("id;cost\n10000;70\n", "id\n1\n", "");
    // The first field is the episode and the second its number of levels.
    mData.Write("ostrel/setup_sheet.csv", "0;4;2;0;x\n1;4;2;6;x\n");
    mTables.load();
    mData.Write("ostrel/towers_sheet.csv", "id;cost\n10000;75\n");
    // With the units sheet emptied, unit 1 must be gone after the reload.
    mData.Write("ostrel/units_sheet.csv", "");
    mData.Write("ostrel/setup_sheet.csv", "0;5;2;0;x\n");
    mTables.load();
    EXPECT_EQ(topLevelIds(), std::vector<int>{10000});
    EXPECT_EQ(mTables.findProto(10000)->mCost, 75.0f);
    EXPECT_EQ(mTables.getSetup().getLevelCount(0), 5);
    EXPECT_EQ(mTables.getSetup().getLevelCount(1), 4); // the sheet lost it; the table keeps it
}

TEST_F(GameTablesTest, MissingSheetsGiveNoPrototypes)
{
    mTables.load();
    // Loading creates the sheets object even if no file was there, so empty and not yet loaded can
    // be told apart.
    ASSERT_NE(mTables.getSheets(), nullptr);
    EXPECT_TRUE(mTables.getSheets()->getProtos().empty());
    EXPECT_EQ(mTables.findProto(0), nullptr);
    EXPECT_EQ(mTables.getSetup().getEpisodeCount(), 0);
}

} // namespace
