#include "Tests/Helpers/GeneratedData.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Tests of other parts take the build tree's generated data root through
// ZENTH_DATA_DIR and work on a copy of it.
TEST(GeneratedData, CopiesTheRootNamedByTheBuild)
{
    test::TempDir generated;
    generated.WriteFile("ostrel/strings.csv", "game_caption;Zenth\n");
    setenv("ZENTH_DATA_DIR", generated.Path().c_str(), 1);
    test::TempDir copy;
    ASSERT_TRUE(test::CopyGeneratedData(copy));
    EXPECT_EQ(copy.ReadFile("ostrel/strings.csv"), "game_caption;Zenth\n");

    setenv("ZENTH_DATA_DIR", (generated.Path() / "none").c_str(), 1);
    EXPECT_TRUE(test::GeneratedDataDir().empty());
    EXPECT_FALSE(test::CopyGeneratedData(copy));
}
