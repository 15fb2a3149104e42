/*
 * Builds the load for the benchmarks: towers dealt in turn over the map's clickable spots, and
 * units spawned straight onto their paths, plus the processor name for the reports.
 * placeBusyTowers places a fixed number at each call, while refillBusyUnits tops the crowd up and
 * can be called again as units leave. The caller keeps made between refills, because the lane
 * offset and path position of a new unit are worked out from it.
 */
#include "Tools/bench/busy_level.h"

#include "Src/ostrel/Combat/OstrelWaves.h"
#include "Src/ostrel/Combat/WaveManager.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Tables/GameTables.h"

#include <fstream>
#include <string>

namespace bench
{

namespace
{

constexpr int kDartTower = 10000;

} // namespace

bool placeBusyTowers(OstrelMap& map, const GameTables& tables)
{
    const ObjectProto* dart = tables.findProto(kDartTower);
    const auto& spots = map.mScene->getClickable();
    if (dart == nullptr || spots.empty())
    {
        return false;
    }
    for (int i = 0; i < kBusyTowers; ++i)
    {
        // With 25 spots, the first 10 get three towers and the other 15 get two.
        map.placeTower(*dart, *spots[size_t(i) % spots.size()]);
    }
    return true;
}

void refillBusyUnits(OstrelMap& map, WaveManager& waves, int& made)
{
    if (waves.getWaves().empty() || waves.getWaves().front()->mEntries.empty())
    {
        return;
    }
    OstrelWaveProto& wave = *waves.getWaves().front();
    const OstrelPoint* spawn =
        wave.mSpawner == -1 ? map.mPoints->findSpawnPoint() : map.mPoints->findPoint(wave.mSpawner);
    const WaveEntry& model = *wave.mEntries.front();
    // The limit of 2000 tries ends the loop when spawning does not make the unit list grow.
    for (int tries = 0; int(waves.getUnitList().size()) < kBusyUnits && tries < 4 * kBusyUnits;
         ++tries)
    {
        WaveEntry& entry = *wave.addRuntimeEntry();
        entry.mUnitId = model.mUnitId;
        entry.mTier = model.mTier;
        entry.mX = -1.0f;
        // Offsets run from -30 to 30: made = 2 gives 74 % 61 - 30 = -17.
        entry.mY = float((made * 37) % 61 - 30);
        entry.mSpawned = 1;
        UnitView* unit = map.spawnUnit(entry, spawn);
        ++made;
        // A path of one point has no link, and the modulo below would divide by zero.
        if (unit == nullptr || unit->mPath.size() < 2)
        {
            continue;
        }
        const int links = int(unit->mPath.size()) - 1;
        // On a path of 5 points (4 links), made = 7 puts the unit on link 3, 0.91 of the way
        // along.
        unit->mPathIndex = made % links;
        unit->mLinkProgress = float((made * 13) % 100) / 100.0f;
        unit->mLinkLength = map.getLinkLength(unit->mPath[size_t(unit->mPathIndex)],
                                              unit->mPath[size_t(unit->mPathIndex) + 1]);
    }
}

const char* processorName()
{
    static std::string name;
    if (name.empty())
    {
        std::ifstream cpuinfo("/proc/cpuinfo");
        std::string line;
        while (std::getline(cpuinfo, line))
        {
            if (line.rfind("model name", 0) == 0)
            {
                name = line.substr(line.find(':') + 2);
                break;
            }
        }
        if (name.empty())
        {
            // A name that is not empty keeps later calls from reading the file again.
            name = "unknown";
        }
    }
    return name.c_str();
}

} // namespace bench
