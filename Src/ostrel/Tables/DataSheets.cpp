/*
 * Loads prototypes from the sheets of a data element and finds them by id. mProtos owns the
 * objects, and mById holds plain pointers to them and their tiers, so load and clear both end by
 * rebuilding the index. makeUpgradedProto starts from such a lookup and works on a copy.
 */
#include "Src/ostrel/Tables/DataSheets.h"

#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <tinyxml2.h>

DataSheets::DataSheets(const tinyxml2::XMLElement* data)
{
    load(data);
}

DataSheets::~DataSheets() = default;

// Adds to what is already loaded; call clear first to replace it. Null data changes nothing, not
// even the generation.
void DataSheets::load(const tinyxml2::XMLElement* data)
{
    if (data == nullptr)
    {
        return;
    }
    for (const char* sheet : {"units", "towers", "ammo"})
    {
        const tinyxml2::XMLElement* section = data->FirstChildElement(sheet);
        if (section == nullptr)
        {
            continue;
        }
        for (const tinyxml2::XMLElement* row = section->FirstChildElement(); row != nullptr;
             row = row->NextSiblingElement())
        {
            mProtos.push_back(std::make_unique<ObjectProto>(row, true));
        }
    }
    indexProtos();
}

void DataSheets::clear()
{
    mProtos.clear();
    // Drops the index entries, which would otherwise point to deleted prototypes, and gives the
    // empty state its own generation.
    indexProtos();
}

void DataSheets::indexProtos()
{
    // Counted over every sheets object, so that no two loads share a number.
    static uint64_t generations = 0;
    mGeneration = ++generations;
    mById.clear();
    for (const std::unique_ptr<ObjectProto>& proto : mProtos)
    {
        // try_emplace keeps the first entry of an id: if a unit and a tower both have id 7,
        // findProto(7) returns the unit, because units are loaded first. A row also comes before
        // its own tiers.
        mById.try_emplace(proto->mId, proto.get());
        for (const std::unique_ptr<ObjectProto>& tier : proto->mTiers)
        {
            mById.try_emplace(tier->mId, tier.get());
        }
    }
}

ObjectProto* DataSheets::findProto(int id) const
{
    const auto found = mById.find(id);
    return found != mById.end() ? found->second : nullptr;
}

std::unique_ptr<ObjectProto> makeUpgradedProto(const DataSheets& sheets,
                                               const UpgradeList& upgrades,
                                               const UpgradeState& state, int id)
{
    const ObjectProto* proto = sheets.findProto(id);
    if (proto == nullptr)
    {
        return nullptr;
    }
    // The upgrades go into a copy, so the shared prototype keeps its base values and repeated
    // calls do not add up.
    auto copy = std::make_unique<ObjectProto>();
    copy->copyFrom(*proto);
    upgrades.applyToProto(*copy, state);
    return copy;
}
