#pragma once

#include <memory>

namespace test
{
class TempDir;
class TowerFightWorld;
} // namespace test

// The benchmark level of the combat: three lanes across a 1280 x 720 map,
// about sixty towers of every kind placed beside them, and a crowd of units
// kept in play walking the lanes. The data root is a temporary folder with
// the effects the towers start; it is the current folder while the level
// lives.
class CombatBenchLevel
{
public:
    static constexpr int kTowers = 60;

    explicit CombatBenchLevel(int units);
    ~CombatBenchLevel();

    // Moves the units along their lanes (the map's share of a frame) and
    // replaces the ones that left play, so that the crowd stays the same.
    void walk(float dt);
    test::TowerFightWorld& world() { return *mWorld; }

private:
    void addPrototypes();
    void placeTowers();
    void addUnit(int index);

    std::unique_ptr<test::TempDir> mData;
    std::unique_ptr<test::TowerFightWorld> mWorld;
    int mUnits;
    int mSpawned = 0;
};
