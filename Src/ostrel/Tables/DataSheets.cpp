#include "Src/ostrel/Tables/DataSheets.h"

#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <tinyxml2.h>

DataSheets::DataSheets(const tinyxml2::XMLElement* data)
{
    load(data);
}

DataSheets::~DataSheets() = default;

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
}

void DataSheets::clear()
{
    mProtos.clear();
}

ObjectProto* DataSheets::findProto(int id) const
{
    for (const std::unique_ptr<ObjectProto>& proto : mProtos)
    {
        if (proto->mId == id)
        {
            return proto.get();
        }
        for (const std::unique_ptr<ObjectProto>& tier : proto->mTiers)
        {
            if (tier->mId == id)
            {
                return tier.get();
            }
        }
    }
    return nullptr;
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
    auto copy = std::make_unique<ObjectProto>();
    copy->copyFrom(*proto);
    upgrades.applyToProto(*copy, state);
    return copy;
}
