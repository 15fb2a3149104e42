/*
 * Loads a level's links from XML and finds them by scanning in file order. Ends are kept as ids,
 * so loading needs no points. The list owns its links, and pointers it hands out die when it is
 * cleared or loaded again.
 */
#include "Src/ostrel/Map/OstrelLink.h"

#include "Core/Base/Log.h"
#include "Src/ostrel/Map/MapMath.h"
#include "Src/ostrel/Map/OstrelPoint.h"

#include <tinyxml2.h>

OstrelLink::OstrelLink(const tinyxml2::XMLElement* element, float pointScale)
    : mSid(element->IntAttribute("sid")), mEid(element->IntAttribute("eid")),
      mAnchorX(element->FloatAttribute("anchor_x") * pointScale),
      mAnchorY(element->FloatAttribute("anchor_y") * pointScale)
{
    PV_LOG(L"link loaded!\n");
}

bool OstrelLink::joins(const OstrelPoint& a, const OstrelPoint& b) const
{
    return (a.mId == mSid || a.mId == mEid) && (b.mId == mSid || b.mId == mEid);
}

void OstrelLinkList::loadFromXML(const tinyxml2::XMLElement* links, float pointScale)
{
    // Clearing comes before the null test, so a missing element leaves an empty list and not the
    // previous links.
    mLinks.clear();
    if (links == nullptr)
    {
        return;
    }
    for (const tinyxml2::XMLElement* child = links->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        mLinks.push_back(std::make_unique<OstrelLink>(child, pointScale));
    }
}

OstrelLink* OstrelLinkList::findLink(const OstrelPoint& a, const OstrelPoint& b) const
{
    for (const auto& link : mLinks)
    {
        if (link->joins(a, b))
        {
            return link.get();
        }
    }
    return nullptr;
}

float OstrelLinkList::getLinkWeight(const OstrelPoint& a, const OstrelPoint& b) const
{
    // A distance is never negative, so -1 can mark a missing link. The bend is not counted: joined
    // points at (0, 0) and (3, 4) weigh 5 wherever the anchor lies.
    if (findLink(a, b) == nullptr)
    {
        return -1.0f;
    }
    return distanceBetween(a.mX, a.mY, b.mX, b.mY);
}

int OstrelLinkList::indexOf(const OstrelLink* link) const
{
    for (size_t i = 0; i < mLinks.size(); ++i)
    {
        if (mLinks[i].get() == link)
        {
            return int(i);
        }
    }
    return -1;
}
