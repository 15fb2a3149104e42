/*
 * Runs the wave manager over the generated level files with the real tables, to show that each
 * level can be loaded and played to its end. For each level it builds a fresh recording map from
 * the level's points, then alternates an update with removing all units in play until a victory is
 * recorded. The number of spawns is compared with a separate count of the XML entries.
 */
#include "Src/ostrel/Combat/WaveManager.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Tests/Helpers/GeneratedData.h"
#include "Tests/Src/ostrel/Fakes/ProgressWorld.h"
#include "Tests/Src/ostrel/Fakes/RecordingHudPort.h"
#include "Tests/Src/ostrel/Fakes/RecordingWaveHint.h"
#include "Tests/Src/ostrel/Fakes/RecordingWaveWorld.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <set>

namespace
{

// Counts the entries of a "waves" element as the reader sees them.
size_t countEntries(const tinyxml2::XMLElement* waves)
{
    size_t count = 0;
    // Only the first element is looked up by name; after it each sibling counts as a wave, and
    // each child of a wave as an entry.
    for (const tinyxml2::XMLElement* wave = waves->FirstChildElement("wave"); wave != nullptr;
         wave = wave->NextSiblingElement())
    {
        for (const tinyxml2::XMLElement* e = wave->FirstChildElement(); e;
             e = e->NextSiblingElement())
            ++count;
    }
    return count;
}

// Every level of the generated data set loads its waves against the real
// tables and plays through to one victory, every entry spawned once, when
// each unit dies as soon as it appears.
TEST(ShippedWavesTest, EveryLevelsWavesLoadAndPlayThrough)
{
    test::ProgressWorld world;
    // The files must be in the data folder before Start(). Without them the test is skipped, not
    // failed.
    if (!test::CopyGeneratedData(world.mData.Dir()))
        GTEST_SKIP() << "no generated data in this build tree";
    world.Start();

    // A set gives the levels a fixed order, which a directory listing does not promise. Full paths
    // keep files of the same name in both folders apart.
    std::set<std::filesystem::path> levels;
    for (const char* folder : {"ostrel/levels_normal", "ostrel/levels_hardcore"})
        for (const auto& file :
             std::filesystem::directory_iterator(world.mData.Dir().Path() / folder))
            levels.insert(file.path());
    // Too few files would let the loop below pass without testing much.
    ASSERT_GT(levels.size(), 10u);

    for (const auto& path : levels)
    {
        SCOPED_TRACE(path.filename().string());
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* level = document.RootElement();
        const tinyxml2::XMLElement* waves = level->FirstChildElement("waves");
        ASSERT_NE(waves, nullptr);

        test::RecordingWaveWorld map;
        map.mProtoSource = [&world](int id) { return world.Tables().findProto(id); };
        const tinyxml2::XMLElement* points = level->FirstChildElement("points");
        ASSERT_NE(points, nullptr);
        for (const tinyxml2::XMLElement* p = points->FirstChildElement(); p;
             p = p->NextSiblingElement())
            map.addPoint(p->IntAttribute("id"), p->FloatAttribute("x"), p->FloatAttribute("y"),
                         p->IntAttribute("spawn") == 1);
        test::RecordingHudPort hud;
        test::RecordingWaveHint hint;
        WaveManager manager(map, hud, hint, world.mTutorial);
        // The manager needs the map to be built, so the link back can only be set afterwards.
        map.mManager = &manager;

        ASSERT_TRUE(manager.loadWaves(waves));
        EXPECT_GT(manager.countMainWaves(), 0);
        // Up to 50000 s of play; a level that never ends then fails on the victory count.
        for (int frame = 0; frame < 200000 && map.mVictories == 0; ++frame)
        {
            manager.update(0.25f);
            // Taking the units out right after the update means that the next one finds them gone,
            // so no wave waits for a fight.
            for (test::WaveFakeUnit* unit : map.units())
                unit->mInPlay = 0;
        }
        EXPECT_EQ(map.mVictories, 1);
        // An entry spawned twice or left out would show up here as a different total.
        EXPECT_EQ(map.mSpawns.size(), countEntries(waves));
        EXPECT_EQ(manager.getFinishedWaves(), manager.countMainWaves());
    }
}

} // namespace
