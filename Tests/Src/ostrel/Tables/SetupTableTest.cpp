/*
 * Writes small setup sheets into a fake data root, loads them through SetupTable and checks what
 * its getters answer. The first fixture uses a bare table, so a test writes its sheet before it
 * calls load(). The second starts a whole ProgressWorld instead, because opening and completing an
 * episode depend on the stars saved in PlayerProgress.
 */
#include "Src/ostrel/Tables/SetupTable.h"

#include "Core/Base/Singletone.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/UserDataRoot.h"
#include "Tests/Src/ostrel/Fakes/ProgressWorld.h"

#include <gtest/gtest.h>

namespace
{

struct Expected
{
    int episode;
    int levels;
    int hardcore;
    int stars;
};

struct SheetCase
{
    const char* name;
    const char* sheet;
    int episodeCount;
    std::vector<Expected> rows;
};

// A row of -1 values means the episode has no row. "1 2" reads as 12 because blanks inside a field
// are dropped, and "1;3;1;5;" counts as five fields because the last one is empty. The signature
// is a separate literal since a hex escape takes every hex digit after it: "\xBF1" would be one
// escape.
const SheetCase kSheets[] = {
    {"spaces_anywhere", " 0 ; 1 2;6 ;0;\t1 \n", 1, {{0, 12, 6, 0}}},
    {"only_five_fields_count", "0;4;2\n0;4;2;0\n0;4;2;0;x;y\n1;3;1;5;\n", 1, {{1, 3, 1, 5}, {0, -1, -1, -1}}},
    {"later_row_replaces_episode_minus_one_ignored", "0;4;2;0;x\n-1;9;9;9;x\n0;5;3;1;x\n", 1,
     {{0, 5, 3, 1}, {-1, -1, -1, -1}}},
    {"numbers_read_like_atoi", "2abc;7x;;-3;\n", 1, {{2, 7, 0, -3}}},
    {"signature_skipped_crlf_ends", "\xEF\xBB\xBF" "1;2;1;0;x\r\n2;3;1;4;x\r\n", 2,
     {{1, 2, 1, 0}, {2, 3, 1, 4}}},
    {"missing_sheet", nullptr, 0, {{0, -1, -1, -1}}},
};

// GoogleTest finds this overload through the argument's type and prints the case name instead of
// the bytes of the struct.
void PrintTo(const SheetCase& c, std::ostream* out)
{
    *out << c.name;
}

class SetupTableTest : public testing::TestWithParam<SheetCase>
{
protected:
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    test::DataRoot mData;
    SetupTable mSetup;
};

TEST_P(SetupTableTest, ReadsFiveFieldRows)
{
    if (GetParam().sheet != nullptr)
    {
        // A case without a sheet leaves the file unwritten, so load() runs against a missing file.
        mData.Write("ostrel/setup_sheet.csv", GetParam().sheet);
    }
    mSetup.load();
    EXPECT_EQ(mSetup.getEpisodeCount(), GetParam().episodeCount);
    for (const Expected& row : GetParam().rows)
    {
        EXPECT_EQ(mSetup.getLevelCount(row.episode), row.levels) << row.episode;
        EXPECT_EQ(mSetup.getHardcoreLevelCount(row.episode), row.hardcore) << row.episode;
        EXPECT_EQ(mSetup.getEpisodeStarsRequired(row.episode), row.stars) << row.episode;
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SetupTableTest, testing::ValuesIn(kSheets),
                         [](const testing::TestParamInfo<SheetCase>& info)
                         { return info.param.name; });

// TEST_F passes no parameter, so this body must not call GetParam().
TEST_F(SetupTableTest, TotalLevelsStopAtTheFirstMissingEpisode)
{
    mData.Write("ostrel/setup_sheet.csv", "0;4;2;0;x\n1;0;5;0;x\n2;3;1;0;x\n4;9;9;0;x\n");
    mSetup.load();
    EXPECT_EQ(mSetup.getEpisodeCount(), 4);
    // Episode 1 has no normal levels and adds nothing; episode 4 lies past the gap.
    EXPECT_EQ(mSetup.getTotalLevelCount(), 6 + 4);
    // The highest index and the number of rows are both 4 in this sheet.
    EXPECT_EQ(mSetup.getLastEpisode(), 4);
}

TEST_F(SetupTableTest, ReloadKeepsRowsTheSheetNoLongerHas)
{
    mData.Write("ostrel/setup_sheet.csv", "0;4;2;0;x\n1;4;2;6;x\n");
    mSetup.load();
    mData.Write("ostrel/setup_sheet.csv", "1;8;2;6;x\n");
    mSetup.load();
    // The second load() merges into the table: row 0 stays at 4 levels, while row 1 goes from 4 to
    // 8.
    EXPECT_EQ(mSetup.getLevelCount(0), 4);
    EXPECT_EQ(mSetup.getLevelCount(1), 8);
}

// Availability and completion read the player's stars.
class EpisodeStarsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mWorld.WriteSetup("0;2;1;0;x\n1;2;1;5;x\n2;0;4;0;x\n");
        mWorld.Start();
    }

    void starLevel(int episode, int level, int mode, int stars)
    {
        LevelResult result;
        result.mStars = stars;
        mWorld.Progress().saveLevelResult(episode, level, mode, result);
    }

    const SetupTable& setup() { return mWorld.Tables().getSetup(); }

    test::ProgressWorld mWorld;
};

TEST_F(EpisodeStarsTest, AnEpisodeOpensAtExactlyItsStars)
{
    EXPECT_TRUE(setup().isEpisodeAvailable(0));
    EXPECT_FALSE(setup().isEpisodeAvailable(1));
    starLevel(0, 0, 0, 3);
    starLevel(0, 1, 3, 1); // hardcore stars count too
    EXPECT_FALSE(setup().isEpisodeAvailable(1));
    // The level keeps its star of mode 3 and gains one in mode 1, so the sum goes from 3 + 1 = 4
    // to 5.
    starLevel(0, 1, 1, 1);
    EXPECT_TRUE(setup().isEpisodeAvailable(1)); // 5 of 5
    EXPECT_FALSE(setup().isEpisodeAvailable(2)); // no normal levels
    EXPECT_FALSE(setup().isEpisodeAvailable(3)); // no row
}

TEST_F(EpisodeStarsTest, CompletionNeedsThreeStarsPerNormalLevel)
{
    starLevel(0, 0, 0, 3);
    starLevel(0, 1, 0, 2);
    starLevel(1, 0, 0, 3); // another episode's stars do not count
    // 3 + 2 = 5 of the 6 stars needed; with the 3 of episode 1 it would be 8.
    EXPECT_FALSE(setup().isEpisodeCompleted(0));
    starLevel(0, 1, 3, 1);
    EXPECT_TRUE(setup().isEpisodeCompleted(0)); // 6 of 3 x 2, hardcore stars included
    // An episode without a row is not completed.
    EXPECT_FALSE(setup().isEpisodeCompleted(7));
}

} // namespace
