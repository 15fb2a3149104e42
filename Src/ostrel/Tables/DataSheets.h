#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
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
    // A number that changes with every load and clear, never the same for
    // two loads of any sheets: a prototype found by id stays the one of that
    // id while the number stays.
    uint64_t getGeneration() const { return mGeneration; }

private:
    // Rebuilds mById from mProtos, in the order findProto searches, and
    // takes a new generation.
    void indexProtos();

    std::vector<std::unique_ptr<ObjectProto>> mProtos;
    // Each id's first prototype in search order (ids and tiers are set when
    // a row is read and never change); the fights look prototypes up by id
    // many times a tick.
    std::unordered_map<int, ObjectProto*> mById;
    uint64_t mGeneration = 0;
};

// A copy of the prototype with the id with the player's bought upgrades
// applied; null when no prototype has the id.
std::unique_ptr<ObjectProto> makeUpgradedProto(const DataSheets& sheets,
                                               const UpgradeList& upgrades,
                                               const UpgradeState& state, int id);
