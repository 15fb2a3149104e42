/*
 * Loads the nodes of the road network and finds them by id or by flag. A flag is a numeric value
 * in the point's attribute bag, looked up at each query and not stored apart. The list owns its
 * points, so pointers from the lookups die when it is cleared or loaded again.
 */
#include "Src/ostrel/Map/OstrelPoint.h"

#include "Core/Base/Log.h"
#include "Src/ostrel/Tables/AttributeBag.h"

#include <tinyxml2.h>

OstrelPoint::OstrelPoint(const tinyxml2::XMLElement* element, float pointScale)
    : mId(element->IntAttribute("id")), mX(element->FloatAttribute("x")),
      mY(element->FloatAttribute("y")), mAttributes(std::make_unique<AttributeBag>(element))
{
    mAttributes->addAttributes(element);
    PV_LOG(L"new ostrel point (%g, %g)#%d!\n") % mX % mY % mId;
    // Scaling follows the log line, which therefore shows the position as the file gives it: x =
    // 10 with a scale of 2 logs 10 and stores 20.
    mX *= pointScale;
    mY *= pointScale;
}

// Defined here because the header only declares AttributeBag, and unique_ptr needs the complete
// type to delete it.
OstrelPoint::~OstrelPoint() = default;

float OstrelPoint::getAttribute(const std::string& name) const
{
    // The has test makes an absent value read 0, so a flag that is not given is off.
    return mAttributes->has(name) ? mAttributes->getFloat(name) : 0.0f;
}

void OstrelPointList::loadFromXML(const tinyxml2::XMLElement* points, float pointScale)
{
    mPoints.clear();
    if (points == nullptr)
    {
        return;
    }
    for (const tinyxml2::XMLElement* child = points->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        mPoints.push_back(std::make_unique<OstrelPoint>(child, pointScale));
    }
}

OstrelPoint* OstrelPointList::findPoint(int id) const
{
    for (const auto& point : mPoints)
    {
        if (point->mId == id)
        {
            return point.get();
        }
    }
    return nullptr;
}

OstrelPoint* OstrelPointList::findFlagged(const char* flag) const
{
    for (const auto& point : mPoints)
    {
        if (point->hasFlag(flag))
        {
            return point.get();
        }
    }
    return nullptr;
}

OstrelPoint* OstrelPointList::findSpawnPoint() const
{
    return findFlagged("spawn");
}

OstrelPoint* OstrelPointList::findGoalPoint() const
{
    return findFlagged("goal");
}

std::vector<OstrelPoint*> OstrelPointList::findSpawnPoints() const
{
    std::vector<OstrelPoint*> spawns;
    for (const auto& point : mPoints)
    {
        if (point->hasFlag("spawn"))
        {
            spawns.push_back(point.get());
        }
    }
    return spawns;
}
