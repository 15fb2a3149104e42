/*
 * Starts the levels of the generated data one after another on a single map and checks that each
 * can be played to the end of its routes. The test sets episode, level and mode, calls startLevel
 * and passes the map to ExpectPlayable, which follows the waves from their spawn points to the
 * goal. Messages and log lines pile up over the whole run and are judged once at the end.
 */
#include "Core/Base/StringUtils.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Map/BuildSpot.h"
#include "Src/ostrel/Map/LaneGeometry.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Map/PathCache.h"
#include "Src/ostrel/Progress/GameMode.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Tests/Src/ostrel/Fakes/LevelWorld.h"

#include <gtest/gtest.h>

namespace
{

// Every level of the generated data set, in both modes, loads through the
// controller into a level that can be played: its waves find their spawn
// points, a route to the goal and a lane along every link of it.
class ShippedLevelsTest : public testing::Test
{
protected:
    // A failed ASSERT leaves only this helper, so the caller goes on with the next level and one
    // run can report several broken ones. The level text is added to the messages to tell them
    // apart.
    void ExpectPlayable(OstrelMap& map, const std::string& level)
    {
        ASSERT_EQ(map.getScreenState(), kStatePlaying) << level;
        const OstrelPointList& points = *map.mPoints;
        ASSERT_NE(points.findGoalPoint(), nullptr) << level;
        ASSERT_FALSE(points.findSpawnPoints().empty()) << level;
        for (const auto& wave : mWorld.mCombat.mWaves)
        {
            // A spawner of -1 stands for the level's default spawn point; other values are point
            // ids.
            const OstrelPoint* spawn = wave.mSpawner == -1 ? points.findSpawnPoint()
                                                           : points.findPoint(wave.mSpawner);
            ASSERT_NE(spawn, nullptr) << level << " spawner " << wave.mSpawner;
            const std::vector<int> route = map.findPath(spawn, points.findGoalPoint());
            // A route lists points, so it takes two of them to make one link to walk on.
            ASSERT_GE(route.size(), 2u) << level << " spawner " << wave.mSpawner;
            for (const auto& entry : wave.mEntries)
            {
                for (const OstrelLink* link : map.mGraph.getRouteLinks(route))
                {
                    std::vector<PathSample*> lane;
                    // The lane depends on the entry's y, so each link is tried with each entry's
                    // own offset.
                    map.mPathCache->findLanePath(link, laneOffsetForY(entry->mY), lane);
                    EXPECT_GT(lane.size(), 1u) << level << " y " << entry->mY;
                }
            }
            EXPECT_NE(map.spawnUnit(*wave.mEntries.front(), spawn), nullptr) << level;
        }
        const size_t spots = map.mBuildSpots->getSpots().size();
        EXPECT_GT(spots, 0u) << level;
        for (const SpotEntry* entry : map.mScene->getClickable())
        {
            EXPECT_NE(entry->mImage, nullptr) << level << " " << entry->mSpot->mType;
        }
        // The draw list has to exceed the number of spots, or nothing but the spots would be
        // visible.
        EXPECT_GT(map.mScene->getDrawList().size(), spots) << level << ": no background";
    }

    test::LevelWorld mWorld;
};

TEST_F(ShippedLevelsTest, EveryLevelLoadsAndCanBeWalked)
{
    // The skip also leaves the test body, so the count of 24 is not demanded when there is no
    // data.
    if (!mWorld.CopyGeneratedData())
    {
        GTEST_SKIP() << "no generated data root";
    }
    OstrelMap& map = mWorld.Start();
    const SetupTable& setup = mWorld.Tables().getSetup();
    int loaded = 0;
    for (int episode = 0; episode < setup.getEpisodeCount(); ++episode)
    {
        for (const int mode : {1, kHardcoreMode})
        {
            // Hardcore has its own number of levels per episode, so the limit is read again for
            // each mode.
            const int levels = mode == kHardcoreMode ? setup.getHardcoreLevelCount(episode)
                                                     : setup.getLevelCount(episode);
            for (int level = 0; level < levels; ++level)
            {
                map.mEpisodeIndex = episode;
                map.mLevelIndex = level;
                map.mGameMode = mode;
                // Takes its level from the three fields above, so they have to be set first.
                map.startLevel();
                ExpectPlayable(map, base::ToNarrowString(map.mLevelPath,
                                                         base::StringEncoding::Utf8));
                ++loaded;
            }
        }
    }
    // A fixed total catches loops that ran too few times, which would otherwise pass without
    // having checked anything.
    EXPECT_EQ(loaded, 24);
    EXPECT_TRUE(mWorld.mHud.Starting(L"showMessage").empty());
    EXPECT_EQ(mWorld.mLog.find(L"cannot be played"), std::wstring::npos);
}

} // namespace
