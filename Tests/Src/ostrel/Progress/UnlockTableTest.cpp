/*
 * Checks which object ids UnlockTable reports as unlocked, given a file whose lines hold an
 * episode, a level and a list of ids. The fixture writes the file, starts the world and builds the
 * table on the world's context and progress; tests then move the context to a position and query
 * it. Ids gather from line to line while the file is read, so a level's stored list also contains
 * those of the lines before it. Mode 3, hardcore, bypasses the file for the current level.
 */
#include "Src/ostrel/Progress/UnlockTable.h"

#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Tests/Src/ostrel/Fakes/ProgressWorld.h"

#include <gtest/gtest.h>

namespace
{

// One question to isUnlocked: the position to stand at, the id to ask about and the expected
// answer.
struct Query
{
    int episode;
    int level;
    int mode;
    int id;
    bool unlocked;
};

struct FileCase
{
    // Also becomes part of the test's name, so it must be unique and consist of letters, digits
    // and underscores.
    const char* name;
    const char* file; // null: no file
    std::vector<Query> queries;
};

// GoogleTest finds this overload by argument lookup and prints the case name on failure instead of
// the raw bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* out)
{
    *out << c.name;
}

const FileCase kFiles[] = {
    {"lines_add_up",
     "0;0;1,2\n0;1;3\n1;0;-1\n",
     {{0, 0, 0, 2, true}, {0, 0, 0, 3, false}, {0, 1, 1, 1, true}, {0, 1, 2, 3, true},
      {0, 1, 0, 4, false}, {1, 0, 0, 12345, true}}},
    {"spaces_removed", "0 ; 2 ; 5 , 6 \n", {{0, 2, 0, 5, true}, {0, 2, 0, 6, true}}},
    // Lists are stored per line, never looked up backward.
    {"a_level_without_a_line_has_nothing", "0;0;1,2\n0;1;3\n", {{0, 2, 0, 1, false}}},
    {"hardcore_has_everything", "0;0;1\n", {{0, 0, 3, 99, true}, {5, 5, 3, 1, true}}},
    {"crlf_trailing_comma_unlocks_no_zero",
     "0;0;1,2,\r\n0;1;\r\n0;2;7\r\n",
     {{0, 0, 0, 0, false}, {0, 0, 0, 2, true}, {0, 1, 0, 0, false}, {0, 2, 0, 7, true}}},
    {"missing_fields_keep_the_previous_line", "1;2;5\n3\n;;6\n",
     {{3, 2, 0, 5, true}, {0, 0, 0, 6, true}, {0, 0, 0, 5, true}}},
    {"a_repeated_key_replaces", "0;0;1\n0;1;2\n0;0;3\n", {{0, 0, 0, 2, true}, {0, 0, 0, 3, true}}},
    {"missing_file", nullptr, {{0, 0, 0, 1, false}, {0, 0, 3, 1, true}}},
};

class UnlockTableTest : public testing::TestWithParam<FileCase>
{
protected:
    // Takes the file as an argument because GetParam() is available in the TEST_P body but not in
    // the TEST_F ones.
    UnlockTable& start(const char* file, const char* setup = "")
    {
        if (file != nullptr)
        {
            mWorld.mData.Write("ostrel/unlocks.csv", file);
        }
        mWorld.WriteSetup(setup);
        mUnlocks = std::make_unique<UnlockTable>(mWorld.mContext, mWorld.Start());
        return *mUnlocks;
    }

    // Changes just the context; the table reads the position at the time of the query, so one
    // table can be asked about many levels.
    void at(int episode, int level, int mode)
    {
        mWorld.mContext.mEpisode = episode;
        mWorld.mContext.mLevel = level;
        mWorld.mContext.mMode = mode;
    }

    std::vector<int> newUnlocks(int episode, int level, int mode)
    {
        at(episode, level, mode);
        std::vector<int> ids{-7}; // appended to
        // The leading -7 detects a call that clears the vector: the erase below would then drop a
        // real id and the comparison would fail.
        mUnlocks->getNewUnlocks(ids);
        ids.erase(ids.begin());
        return ids;
    }

    std::unique_ptr<UnlockTable> mUnlocks;
    test::ProgressWorld mWorld;
};

TEST_P(UnlockTableTest, AnswersAtTheCurrentLevel)
{
    UnlockTable& unlocks = start(GetParam().file);
    for (const Query& q : GetParam().queries)
    {
        at(q.episode, q.level, q.mode);
        EXPECT_EQ(unlocks.isUnlocked(q.id), q.unlocked)
            << q.episode << "/" << q.level << " mode " << q.mode << " id " << q.id;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, UnlockTableTest, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<FileCase>& info)
                         { return info.param.name; });

TEST_F(UnlockTableTest, NewUnlocksAreTheLinesOwnIds)
{
    start("0;0;1,2\n0;1;3\n0;0;4,5\n");
    // 1 and 2 are unlocked at this level too, but they came from an earlier line and so are not
    // new.
    EXPECT_EQ(newUnlocks(0, 1, 0), std::vector<int>{3});
    EXPECT_EQ(newUnlocks(0, 0, 2), (std::vector<int>{4, 5})); // the later line replaced
    EXPECT_TRUE(newUnlocks(0, 2, 0).empty());
    // These ids do not appear in the file: hardcore has its own new unlocks at (0, 0) and none at
    // (0, 1).
    EXPECT_EQ(newUnlocks(0, 0, 3), (std::vector<int>{36, 37, 38}));
    EXPECT_TRUE(newUnlocks(0, 1, 3).empty());
}

TEST_F(UnlockTableTest, FurthestLevelIgnoresTheLevelBeingPlayedAndHardcore)
{
    UnlockTable& unlocks = start("0;0;1\n0;1;2\n0;2;3\n", "0;3;1;0;x\n");
    LevelResult starred;
    starred.mStars = 1;
    // A star on (0, 1) makes it the furthest level, where 1 and 2 are unlocked, although the
    // context is about to stand at (0, 0).
    mWorld.Progress().saveLevelResult(0, 1, 0, starred);
    at(0, 0, 0);
    EXPECT_TRUE(unlocks.isUnlockedAtFurthestLevel(2)); // the furthest level is (0, 1)
    EXPECT_FALSE(unlocks.isUnlocked(2));
    // Standing at (0, 2) unlocks 3 for the current level but does not move the furthest one.
    at(0, 2, 0);
    EXPECT_FALSE(unlocks.isUnlockedAtFurthestLevel(3));
    EXPECT_TRUE(unlocks.isUnlocked(3));
    at(0, 0, 3); // no hardcore stars: the furthest level is (0, 0), where 3 is locked
    EXPECT_TRUE(unlocks.isUnlocked(3));
    EXPECT_FALSE(unlocks.isUnlockedAtFurthestLevel(3));
}

TEST_F(UnlockTableTest, UpgradesAreOfferedOnceATargetIsUnlocked)
{
    // Upgrade 2 pairs 7, which no line unlocks, with -1, which counts as unlocked everywhere; one
    // such target is enough.
    mWorld.WriteUpgrades("<upgrades>"
                         "<upgrade id=\"1\"><targets><target id=\"2\"/></targets></upgrade>"
                         "<upgrade id=\"2\"><targets><target id=\"7\"/><target id=\"-1\"/>"
                         "</targets></upgrade>"
                         "<upgrade id=\"3\"/>"
                         "</upgrades>");
    UnlockTable& unlocks = start("0;0;1\n0;1;2\n", "0;3;1;0;x\n");
    const UpgradeList& upgrades = mWorld.Upgrades();
    at(0, 1, 0);
    // The second argument chooses the level: false asks about the current one, true about the
    // furthest. With no stars saved the furthest is (0, 0), where target 2 is still locked.
    EXPECT_TRUE(upgrades.findUpgrade(1)->isUnlocked(unlocks, false));
    EXPECT_FALSE(upgrades.findUpgrade(1)->isUnlocked(unlocks, true)); // furthest is (0, 0)
    EXPECT_TRUE(upgrades.findUpgrade(2)->isUnlocked(unlocks, true));
    EXPECT_FALSE(upgrades.findUpgrade(3)->isUnlocked(unlocks, false)); // no targets
}

} // namespace
