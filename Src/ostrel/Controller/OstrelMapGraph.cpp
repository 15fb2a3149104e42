/*
 * Answers path questions about the map by passing them on unchanged: the graph gives neighbours,
 * link geometry and routes, the path cache gives lanes.
 */
#include "Src/ostrel/Controller/OstrelMap.h"

#include "Src/ostrel/Map/PathCache.h"

std::vector<OstrelPoint*> OstrelMap::getNeighbours(int id) const
{
    return mGraph.getNeighbours(id);
}

float OstrelMap::getLinkLength(const OstrelLink* link) const
{
    return mGraph.getLinkLength(link);
}

math::Point3 OstrelMap::getLinkNormal(const OstrelLink* link, float t) const
{
    return mGraph.getLinkNormal(link, t);
}

float OstrelMap::advanceOnLink(const OstrelLink* link, float t, float distance,
                               float offset) const
{
    return mGraph.advanceOnLink(link, t, distance, offset);
}

std::vector<int> OstrelMap::findPath(const OstrelPoint* start, const OstrelPoint* goal) const
{
    return mGraph.findPath(start, goal);
}

// The cache is filled at the end of restartLevel and emptied by clearLevel, so ask only while a
// level is loaded.
std::vector<PathSample*> OstrelMap::lanePath(const OstrelLink* link, int offset)
{
    return mPathCache->lanePath(link, offset);
}
