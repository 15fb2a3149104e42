// The game controller's tick on the first level of the data set, headless:
// 500 units spread along their lanes through the map's spawning, 60 towers
// through the map's tower placement, then OstrelMap::update(1/60) at speed
// 1 while the level is played, without drawing. The fight is the game's
// own: the controller's wave manager, its enemy units walking their lanes,
// their modifiers and the map modifiers, and the controller's towers with
// their bullets and particles; the count printed is what the placement
// made. The population is refilled to 500 units every 100 ticks, outside the timing.
// Prints the median and the 90th and 99th percentiles over 1,000 ticks (or
// the count given as the argument).

#include "Src/ostrel/Combat/OstrelWaves.h"
#include "Src/ostrel/Combat/WaveManager.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Tests/Src/ostrel/Fakes/LevelWorld.h"
#include "Tools/bench/busy_level.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

constexpr int kDefaultTicks = 1000;
constexpr int kRefillEvery = 100;
constexpr float kDt = 1.0f / 60.0f;

double percentile(const std::vector<double>& sorted, int percent)
{
    return sorted[std::min(sorted.size() - 1, sorted.size() * size_t(percent) / 100)];
}

} // namespace

int main(int argc, char** argv)
{
    // More ticks than the default make a profile of the tick alone.
    const int ticksToRun = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultTicks;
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
    if (!bench::placeBusyTowers(map, world.Tables()))
    {
        std::fprintf(stderr, "the first level has no build spot for the dart towers\n");
        return 1;
    }

    int made = 0;
    std::vector<double> ticks;
    double walking = 0.0; // units in the world after each tick, summed
    ticks.reserve(size_t(ticksToRun));
    for (int i = 0; i < ticksToRun; ++i)
    {
        if (i % kRefillEvery == 0)
        {
            bench::refillBusyUnits(map, world.Waves(), made);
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
                bench::kBusyUnits, walking / ticksToRun, map.getTowerCount(), ticksToRun);
    std::printf("median %.4f ms, 90th percentile %.4f ms, 99th percentile %.4f ms "
                "(budget 1 ms median)\n",
                percentile(ticks, 50), percentile(ticks, 90), percentile(ticks, 99));
    std::printf("processor: %s; build type: %s\n", bench::processorName(),
                ZENTH_BENCH_BUILD_TYPE);
    return 0;
}
