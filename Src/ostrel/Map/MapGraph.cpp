/*
 * Answers questions about the road network from a point list and a link list held by reference, so
 * both must outlive the graph, and each answer reflects what they hold at the time of the call.
 * Links name their ends by id, and the queries turn ids into points with findPoint. Length, normal
 * and walking all start from the curve that getLinkCurve fills, and each has a fallback value when
 * it returns false. A route passes from findPath as point ids to getRouteLinks, which turns them
 * into links.
 */
#include "Src/ostrel/Map/MapGraph.h"

#include "Src/ostrel/Map/Dijkstra.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Src/ostrel/Map/OstrelPoint.h"

#include <algorithm>
#include <cmath>

MapGraph::MapGraph(const OstrelPointList& points, const OstrelLinkList& links)
    : mPoints(points), mLinks(links)
{
}

std::vector<OstrelPoint*> MapGraph::getNeighbours(int id) const
{
    std::vector<OstrelPoint*> neighbours;
    for (const auto& link : mLinks.getLinks())
    {
        OstrelPoint* candidate = nullptr;
        if (link->mSid == id)
        {
            candidate = mPoints.findPoint(link->mEid);
        }
        if (link->mEid == id)
        {
            candidate = mPoints.findPoint(link->mSid);
        }
        // An end id without a point leaves candidate null and is skipped. Two links between the
        // same points still give one neighbour.
        if (candidate != nullptr &&
            std::find_if(neighbours.begin(), neighbours.end(), [&](const OstrelPoint* point) {
                return point->mId == candidate->mId;
            }) == neighbours.end())
        {
            neighbours.push_back(candidate);
        }
    }
    return neighbours;
}

bool MapGraph::getLinkCurve(const OstrelLink* link, LinkCurve& out) const
{
    if (link == nullptr)
    {
        return false;
    }
    const OstrelPoint* start = mPoints.findPoint(link->mSid);
    const OstrelPoint* end = mPoints.findPoint(link->mEid);
    if (start == nullptr || end == nullptr)
    {
        return false;
    }
    out.mStart = {start->mX, start->mY, 0.0f};
    out.mAnchor = {link->mAnchorX, link->mAnchorY, 0.0f};
    out.mEnd = {end->mX, end->mY, 0.0f};
    return true;
}

float MapGraph::getLinkLength(const OstrelLink* link) const
{
    LinkCurve curve;
    if (!getLinkCurve(link, curve))
    {
        return 0.0f;
    }
    float length = 0.0f;
    math::Point3 previous = curve.mStart;
    for (int i = 1; i <= 10; ++i)
    {
        // Nine inner samples at t = 0.1 to 0.9, then the end point itself, so rounding in t cannot
        // leave a gap at the end.
        const math::Point3 next = i == 10 ? curve.mEnd : curve.pointAt(float(i) * 0.1f);
        length += distanceBetween(previous, next);
        previous = next;
    }
    return length;
}

namespace
{

math::Point3 curveNormal(const LinkCurve& curve, float t)
{
    t = std::min(t, 1.0f);
    // The tangent is a forward difference, so at t = 1 it samples the curve at 1.01, which the
    // polynomial allows. A tangent of (3, 4) has w = 5 and gives the normal (-0.8, 0.6).
    const math::Point3 tangent = curve.pointAt(t + 0.01f) - curve.pointAt(t);
    const float w = std::sqrt(tangent.x * tangent.x + tangent.y * tangent.y);
    if (w == 0.0f)
    {
        return {};
    }
    return {-tangent.y / w, tangent.x / w, 0.0f};
}

math::Point3 shiftedPoint(const LinkCurve& curve, float t, float offset)
{
    const math::Point3 normal = curveNormal(curve, t);
    const math::Point3 point = curve.pointAt(t);
    return {point.x + offset * normal.x, point.y + offset * normal.y, 0.0f};
}

} // namespace

math::Point3 MapGraph::getLinkNormal(const OstrelLink* link, float t) const
{
    LinkCurve curve;
    return getLinkCurve(link, curve) ? curveNormal(curve, t) : math::Point3{};
}

float MapGraph::advanceOnLink(const OstrelLink* link, float t, float distance, float offset) const
{
    LinkCurve curve;
    if (distance <= 0.0f || !getLinkCurve(link, curve))
    {
        // With nothing to walk t stays as it is, even for a null link; a link without a curve
        // counts as walked to its end.
        return distance <= 0.0f ? t : 1.0f;
    }
    float walked = 0.0f;
    math::Point3 previous = shiftedPoint(curve, t, offset);
    // The walk stops at the first step that reaches the distance, so it can overshoot by part of a
    // step. On an evenly spaced straight link 100 long a step covers 0.1, and a distance of 0.25
    // takes three steps.
    while (walked < distance)
    {
        t += 0.001f;
        if (t > 1.0f)
        {
            return 1.0f;
        }
        const math::Point3 next = shiftedPoint(curve, t, offset);
        walked += distanceBetween(previous, next);
        previous = next;
    }
    return t;
}

std::vector<int> MapGraph::findPath(const OstrelPoint* start, const OstrelPoint* goal) const
{
    if (start == nullptr || goal == nullptr)
    {
        return {};
    }
    MapExtractor extractor;
    DijkstraSearch search(extractor, *this);
    return search.findPath(*start, *goal);
}

std::vector<const OstrelLink*> MapGraph::getRouteLinks(const std::vector<int>& route) const
{
    std::vector<const OstrelLink*> links;
    for (size_t i = 0; i + 1 < route.size(); ++i)
    {
        const OstrelPoint* a = mPoints.findPoint(route[i]);
        const OstrelPoint* b = mPoints.findPoint(route[i + 1]);
        // A null keeps its place, so entry i belongs to the pair i and i + 1: four route points
        // give three entries.
        links.push_back(a != nullptr && b != nullptr ? mLinks.findLink(*a, *b) : nullptr);
    }
    return links;
}
