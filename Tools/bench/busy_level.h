#pragma once

// The busy level the game benchmarks measure: the first level of the data
// set played with 60 dart towers on its build spots and its lanes kept
// filled with 500 units of the first wave's first entry, spread along
// their paths.

class GameTables;
class OstrelMap;
class WaveManager;

namespace bench
{

constexpr int kBusyUnits = 500;
constexpr int kBusyTowers = 60;

// Places kBusyTowers towers of the dart line over the level's build spots
// (several on a spot when there are fewer spots); false when the tables
// have no dart tower or the level no spot.
bool placeBusyTowers(OstrelMap& map, const GameTables& tables);

// Spawns units until kBusyUnits are in the world; made counts the units
// ever spawned and spreads the new ones over the links and across the lanes.
void refillBusyUnits(OstrelMap& map, WaveManager& waves, int& made);

// The processor's model name, from /proc/cpuinfo.
const char* processorName();

} // namespace bench
