// The combat step of a busy level: about sixty towers of every kind firing
// at 500 units kept in play on three lanes, at 1/60 s and game speed 2. It
// runs 1,000 timed steps after a warm-up and prints the median and the 99th
// percentile of one step.

#include "Src/ostrel/Combat/BulletManager.h"
#include "Tests/Src/ostrel/Fakes/TowerFightWorld.h"
#include "Tools/bench/combat_level.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main()
{
    constexpr float kDt = 1.0f / 60.0f;
    constexpr int kWarmUp = 300;
    constexpr int kTicks = 1000;
    CombatBenchLevel level(500);
    test::TowerFightWorld& world = level.world();
    world.mGameSpeed = 2.0f;
    for (int i = 0; i < kWarmUp; ++i)
    {
        level.walk(kDt * 2.0f);
        world.step(kDt);
    }
    std::vector<double> times;
    size_t bullets = 0;
    for (int i = 0; i < kTicks; ++i)
    {
        level.walk(kDt * 2.0f);
        const auto start = std::chrono::steady_clock::now();
        world.step(kDt);
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        bullets += world.mBullets.getBullets().size();
    }
    std::sort(times.begin(), times.end());
    std::printf("combat step, %d towers, %zu units, game speed 2: median %.3f ms, p99 %.3f ms "
                "(%d ticks, %d kills, %.0f bullets in flight on average)\n",
                CombatBenchLevel::kTowers, world.getUnits().size(), times[times.size() / 2],
                times[times.size() * 99 / 100], kTicks, world.mKills,
                double(bullets) / double(kTicks));
    return 0;
}
