#pragma once

#include "Core/Base/MathTypes.h"
#include "Src/ostrel/Map/MapMath.h"

#include <vector>

class OstrelLink;
class OstrelLinkList;
class OstrelPoint;
class OstrelPointList;

// The queries on a level's road network: neighbours, the curves of the
// links, and the shortest route from a point to another. It reads the lists
// it is given and owns nothing.
class MapGraph
{
public:
    MapGraph(const OstrelPointList& points, const OstrelLinkList& links);

    // The points joined to the point id by a link, each once, in link order.
    std::vector<OstrelPoint*> getNeighbours(int id) const;

    // The link's curve; false (and out unchanged) for a null link or one
    // whose ends are not both points of the list.
    bool getLinkCurve(const OstrelLink* link, LinkCurve& out) const;
    // The length of the polyline through eleven samples of the curve; 0 for a
    // null link or one without both ends.
    float getLinkLength(const OstrelLink* link) const;
    // The unit normal of the curve at t (at most 1); (0, 0) where the curve
    // does not move.
    math::Point3 getLinkNormal(const OstrelLink* link, float t) const;
    // The t reached after walking distance along the curve shifted sideways
    // by offset, in steps of 0.001; 1 at the end of the link.
    float advanceOnLink(const OstrelLink* link, float t, float distance, float offset) const;

    // The point ids of the shortest route from start to goal, start first.
    // Empty when start is not a point of the list, start is the goal, or the
    // goal cannot be reached.
    std::vector<int> findPath(const OstrelPoint* start, const OstrelPoint* goal) const;
    // The first link joining each pair of successive route points; a pair
    // that no link joins gives null.
    std::vector<const OstrelLink*> getRouteLinks(const std::vector<int>& route) const;

    const OstrelPointList& getPoints() const { return mPoints; }
    const OstrelLinkList& getLinks() const { return mLinks; }

private:
    const OstrelPointList& mPoints;
    const OstrelLinkList& mLinks;
};
