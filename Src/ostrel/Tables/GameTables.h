#pragma once

#include "Src/ostrel/Tables/SetupTable.h"

#include <cstdint>
#include <memory>

class DataSheets;
class ObjectProto;

// The game's data tables as the controller owns them: the prototypes of the
// three sheets, the setup sheet, and the two values every reload sets.
class GameTables
{
public:
    GameTables();
    ~GameTables();
    GameTables(const GameTables&) = delete;
    GameTables& operator=(const GameTables&) = delete;

    // (Re)reads the tower, unit and ammo sheets and the setup sheet. Every
    // prototype pointer taken before is dead afterwards: holders find their
    // prototypes again by id.
    void load();

    // Null before the first load.
    DataSheets* getSheets() const { return mSheets.get(); }
    ObjectProto* findProto(int id) const;
    // The sheets' generation (DataSheets::getGeneration); 0 before the first
    // load.
    uint64_t getGeneration() const;
    SetupTable& getSetup() { return mSetup; }
    const SetupTable& getSetup() const { return mSetup; }

    // The share of a tower's cost refunded when it is sold.
    float getSellRatio() const { return mSellRatio; }
    // The gems of a profile that has no gem record yet.
    int getInitialGems() const { return mInitialGems; }

private:
    std::unique_ptr<DataSheets> mSheets;
    SetupTable mSetup;
    float mSellRatio = 0.5f;
    int mInitialGems = 0;
};
