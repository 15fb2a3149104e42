/*
 * Turns XML "spot" elements into build spots with a position, costs and a type. Each spot keeps
 * its attributes in a bag, where boosts and the tower id are looked up on demand.
 */
#include "Src/ostrel/Map/BuildSpot.h"

#include "Core/Base/Log.h"
#include "Src/ostrel/Tables/AttributeBag.h"

#include <tinyxml2.h>

BuildSpot::BuildSpot(const tinyxml2::XMLElement* spot)
    : mAttributes(std::make_unique<AttributeBag>(spot)), mX(spot->FloatAttribute("x")),
      mY(spot->FloatAttribute("y"))
{
    mGoldCost = int(mAttributes->getFloat("cost_gold"));
    mGemCost = int(mAttributes->getFloat("cost_real"));
    mType = int(mAttributes->getFloat("type"));
    if (mType < 0 || mType >= kTypeCount)
    {
        PV_LOG(L"The build spot at (%g, %g) has type %d; it shows type 0\n") % mX % mY % mType;
        // Reset only after logging, so the line shows the type that was read.
        mType = 0;
    }
    // A spot with both costs 0 is owned from the start.
    mOwned = mGoldCost == 0 && mGemCost == 0;
}

BuildSpot::~BuildSpot() = default;

float BuildSpot::getBoost(const std::string& name) const
{
    const float value = mAttributes->has(name) ? mAttributes->getFloat(name) : 0.0f;
    // A boost is a factor, so a missing or zero one becomes the neutral 1.
    return value == 0.0f ? 1.0f : value;
}

int BuildSpot::getTowerId() const
{
    return mAttributes->has("tower_id") ? int(mAttributes->getFloat("tower_id")) : 0;
}

void BuildSpotList::loadFromXML(const tinyxml2::XMLElement* spots)
{
    mSpots.clear();
    if (spots == nullptr)
    {
        return;
    }
    for (const tinyxml2::XMLElement* spot = spots->FirstChildElement("spot"); spot != nullptr;
         spot = spot->NextSiblingElement())
    {
        mSpots.push_back(std::make_unique<BuildSpot>(spot));
    }
}
