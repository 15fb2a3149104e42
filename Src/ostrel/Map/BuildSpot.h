#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLElement;
}

class AttributeBag;
class OstrelFrameEntry;

// A place where the player may build a tower, with the price of buying it,
// the sprite it shows until it is owned, and the boosts of a tower built on
// it.
class BuildSpot
{
public:
    static constexpr int kTypeCount = 3;

    // "x" and "y" of the element (its centre; 0 when absent) and the named
    // parameters of its children. A "type" outside 0 to 2 reads as 0.
    explicit BuildSpot(const tinyxml2::XMLElement* spot);
    ~BuildSpot();
    BuildSpot(const BuildSpot&) = delete;
    BuildSpot& operator=(const BuildSpot&) = delete;

    // A boost multiplier ("radius_mult", "damage_mult", "income_mult"): 1
    // means none, and an absent or 0 value reads as 1.
    float getBoost(const std::string& name) const;
    // The id of the tower standing on the spot at level start; 0 for none.
    int getTowerId() const;

    int mGoldCost = 0;
    int mGemCost = 0;
    int mType = 0;
    std::unique_ptr<AttributeBag> mAttributes;
    std::vector<OstrelFrameEntry*> mBoostIcons; // owned by the scene
    float mX = 0.0f;
    float mY = 0.0f;
    bool mOwned = false; // free spots and spots the player bought
};

// The build spots of a level in file order; a spot's index is its number.
class BuildSpotList
{
public:
    // Replaces the spots with the first child named "spot" and every element
    // after it, whatever its name.
    void loadFromXML(const tinyxml2::XMLElement* spots);
    void clear() { mSpots.clear(); }

    const std::vector<std::unique_ptr<BuildSpot>>& getSpots() const { return mSpots; }

private:
    std::vector<std::unique_ptr<BuildSpot>> mSpots;
};
