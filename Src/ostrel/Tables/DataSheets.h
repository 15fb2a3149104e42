#pragma once

#include <memory>
#include <vector>

namespace tinyxml2
{
class XMLElement;
}

class ObjectProto;
class UpgradeList;
struct UpgradeState;

// The prototypes of every unit, tower and piece of ammunition, built from the
// "data" element that holds the three sheets. Top-level rows own their tiers.
class DataSheets
{
public:
    explicit DataSheets(const tinyxml2::XMLElement* data);
    ~DataSheets();
    DataSheets(const DataSheets&) = delete;
    DataSheets& operator=(const DataSheets&) = delete;

    // Appends one prototype per row of "units", then "towers", then "ammo".
    void load(const tinyxml2::XMLElement* data);
    // Deletes every prototype; pointers to them are dead afterwards.
    void clear();

    // The first top-level prototype with the id, or the first of its direct
    // tiers with it, searched prototype by prototype; null when none has it.
    ObjectProto* findProto(int id) const;

    const std::vector<std::unique_ptr<ObjectProto>>& getProtos() const { return mProtos; }

private:
    std::vector<std::unique_ptr<ObjectProto>> mProtos;
};

// A copy of the prototype with the id with the player's bought upgrades
// applied; null when no prototype has the id.
std::unique_ptr<ObjectProto> makeUpgradedProto(const DataSheets& sheets,
                                               const UpgradeList& upgrades,
                                               const UpgradeState& state, int id);
