/*
 * Builds one in-memory "data" element from the three CSV sheets, hands it to DataSheets and then
 * reloads the setup sheet. Lookups forward to DataSheets and answer null or 0 until the first
 * load.
 */
#include "Src/ostrel/Tables/GameTables.h"

#include "Src/ostrel/Tables/CsvSheetReader.h"
#include "Src/ostrel/Tables/DataSheets.h"

#include <tinyxml2.h>

GameTables::GameTables() = default;

// Defined here because the header only declares DataSheets, and unique_ptr needs the whole type to
// delete it.
GameTables::~GameTables() = default;

void GameTables::load()
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* data = document.NewElement("data");
    tinyxml2::XMLElement* towers = document.NewElement("towers");
    tinyxml2::XMLElement* units = document.NewElement("units");
    tinyxml2::XMLElement* ammo = document.NewElement("ammo");
    CsvSheetReader::loadSheetCsv("ostrel/towers_sheet.csv", &document, towers);
    CsvSheetReader::loadSheetCsv("ostrel/units_sheet.csv", &document, units);
    CsvSheetReader::loadSheetCsv("ostrel/ammo_sheet.csv", &document, ammo);
    data->InsertEndChild(towers);
    data->InsertEndChild(units);
    data->InsertEndChild(ammo);
    document.InsertEndChild(data);

    // The DataSheets object survives a reload, so a pointer to it stays good. Its load appends, so
    // clear has to run first or the old rows would remain.
    if (mSheets != nullptr)
    {
        mSheets->clear();
        mSheets->load(data);
    }
    else
    {
        mSheets = std::make_unique<DataSheets>(data);
    }

    mSetup.load();
    mSellRatio = 0.5f;
    mInitialGems = 0;
}

uint64_t GameTables::getGeneration() const
{
    return mSheets != nullptr ? mSheets->getGeneration() : 0;
}

ObjectProto* GameTables::findProto(int id) const
{
    return mSheets != nullptr ? mSheets->findProto(id) : nullptr;
}
