// The game controller's tick on the first level of the data set, headless:
// 500 units spread along their lanes through the map's spawning, 60 towers
// through the map's tower placement, then OstrelMap::update(1/60) at speed
// 1 while the level is played, without drawing. The fight is the game's
// own: the controller's wave manager, its enemy units walking their lanes,
// their modifiers and the map modifiers, and the controller's towers with
// their bullets and particles; the count printed is what the placement
// made. The population is refilled to 500 units every 100 ticks, outside the timing.
// Prints the median and the 90th percentile over 1,000 ticks.

#include "Src/ostrel/Combat/OstrelWaves.h"
#include "Src/ostrel/Combat/WaveManager.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Tests/Src/ostrel/Fakes/LevelWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{

constexpr int kUnits = 500;
constexpr int kTowers = 60;
constexpr int kTicks = 1000;
constexpr int kRefillEvery = 100;
constexpr float kDt = 1.0f / 60.0f;

std::string processorName()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line))
    {
        if (line.rfind("model name", 0) == 0)
        {
            return line.substr(line.find(':') + 2);
        }
    }
    return "unknown";
}

// Units of the first wave's first entry spread over the links of their
// path, until there are kUnits of them.
void refill(test::LevelWorld& world, int& made)
{
    OstrelMap& map = world.Map();
    WaveManager& waves = world.Waves();
    OstrelWaveProto& wave = *waves.getWaves().front();
    const OstrelPoint* spawn =
        wave.mSpawner == -1 ? map.mPoints->findSpawnPoint() : map.mPoints->findPoint(wave.mSpawner);
    const WaveEntry& model = *wave.mEntries.front();
    for (int tries = 0; int(waves.getUnitList().size()) < kUnits && tries < 4 * kUnits; ++tries)
    {
        WaveEntry& entry = *wave.addRuntimeEntry();
        entry.mUnitId = model.mUnitId;
        entry.mTier = model.mTier;
        entry.mX = -1.0f;
        entry.mY = float((made * 37) % 61 - 30);
        entry.mSpawned = 1;
        UnitView* unit = map.spawnUnit(entry, spawn);
        ++made;
        if (unit == nullptr || unit->mPath.size() < 2)
        {
            continue;
        }
        const int links = int(unit->mPath.size()) - 1;
        unit->mPathIndex = made % links;
        unit->mLinkProgress = float((made * 13) % 100) / 100.0f;
        unit->mLinkLength = map.getLinkLength(unit->mPath[size_t(unit->mPathIndex)],
                                              unit->mPath[size_t(unit->mPathIndex) + 1]);
    }
}

} // namespace

int main()
{
    setenv("ZENTH_DATA_DIR", ZENTH_BENCH_DATA_DIR, 0);
    test::LevelWorld world;
    if (!world.CopyGeneratedData())
    {
        std::fprintf(stderr, "no generated data root at %s\n", ZENTH_BENCH_DATA_DIR);
        return 1;
    }
    OstrelMap& map = world.StartFight();
    map.mResourcesLoaded = true;
    map.startLevel();
    if (map.getScreenState() != kStatePlaying || world.Waves().getWaves().empty() ||
        world.Waves().getWaves().front()->mEntries.empty())
    {
        std::fprintf(stderr, "the first level does not play\n");
        return 1;
    }
    map.mLives = 1.0e9f; // no defeat while measuring
    const ObjectProto& dart = *world.Tables().findProto(10000);
    const auto& spots = map.mScene->getClickable();
    for (int i = 0; i < kTowers; ++i)
    {
        map.placeTower(dart, *spots[size_t(i) % spots.size()]);
    }

    int made = 0;
    std::vector<double> ticks;
    double walking = 0.0; // units in the world after each tick, summed
    ticks.reserve(kTicks);
    for (int i = 0; i < kTicks; ++i)
    {
        if (i % kRefillEvery == 0)
        {
            refill(world, made);
        }
        const auto start = std::chrono::steady_clock::now();
        map.update(kDt);
        const auto end = std::chrono::steady_clock::now();
        ticks.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        walking += double(world.Waves().getUnitList().size());
    }
    if (map.getScreenState() != kStatePlaying)
    {
        std::fprintf(stderr, "the level ended while measuring\n");
        return 1;
    }
    std::sort(ticks.begin(), ticks.end());
    std::printf("ostrel tick: %d units (%.0f in the world on average), %d towers, %d ticks of "
                "1/60 s at speed 1\n",
                kUnits, walking / kTicks, map.getTowerCount(), kTicks);
    std::printf("median %.4f ms, 90th percentile %.4f ms (budget 1 ms)\n", ticks[kTicks / 2],
                ticks[kTicks * 9 / 10]);
    std::printf("processor: %s; build type: %s\n", processorName().c_str(),
                ZENTH_BENCH_BUILD_TYPE);
    return 0;
}
