/*
 * Answers a route query by copying the map graph into search nodes, settling them in order of
 * distance and walking the predecessor links back from the goal. The extractor owns the nodes and
 * rebuilds them at the start of each findPath(), so distances and visited marks do not carry over.
 * Nodes name their neighbours by point id, and findNode() turns an id back into a node.
 */
#include "Src/ostrel/Map/Dijkstra.h"

#include "Src/ostrel/Map/MapGraph.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Src/ostrel/Map/OstrelPoint.h"

#include <algorithm>

void MapExtractor::extractData(const MapGraph& graph)
{
    // Destroys the nodes of the previous search, so node pointers taken before this call are no
    // longer valid.
    mNodes.clear();
    for (const auto& point : graph.getPoints().getPoints())
    {
        auto node = std::make_unique<DijkstraNode>();
        node->mPoint = point.get();
        for (const OstrelPoint* neighbour : graph.getNeighbours(point->mId))
        {
            // Ids are stored because the neighbour's own node may not have been built yet.
            node->mNeighbours.push_back(neighbour->mId);
        }
        mNodes.push_back(std::move(node));
    }
}

DijkstraSearch::DijkstraSearch(DijkstraDataExtractor& extractor, const MapGraph& graph)
    : mExtractor(extractor), mGraph(graph)
{
}

DijkstraNode* DijkstraSearch::findNode(int pointId) const
{
    for (const auto& node : mExtractor.getNodes())
    {
        if (node->mPoint->mId == pointId)
        {
            return node.get();
        }
    }
    return nullptr;
}

// The unvisited node with the smallest distance, the first of equals; the
// start value lies above the unreached distance, so unreached nodes are
// still taken in turn.
DijkstraNode* DijkstraSearch::nextNode() const
{
    DijkstraNode* best = nullptr;
    float bestDistance = 10000001.0f;
    for (const auto& node : mExtractor.getNodes())
    {
        if (node->mVisited == 0 && node->mDistance < bestDistance)
        {
            best = node.get();
            bestDistance = node->mDistance;
        }
    }
    return best;
}

void DijkstraSearch::relaxNeighbours(DijkstraNode& current)
{
    for (const int id : current.mNeighbours)
    {
        DijkstraNode* next = findNode(id);
        if (next == nullptr || next->mVisited != 0)
        {
            continue;
        }
        const float weight = mGraph.getLinks().getLinkWeight(*current.mPoint, *next->mPoint);
        // With current at 5 and a weight of 3, a neighbour at 10 drops to 8 and now leads back to
        // current; one already at 8 keeps its earlier predecessor.
        if (current.mDistance + weight < next->mDistance)
        {
            next->mPrevious = &current;
            next->mDistance = current.mDistance + weight;
        }
    }
}

std::vector<int> DijkstraSearch::findPath(const OstrelPoint& start, const OstrelPoint& goal)
{
    mExtractor.extractData(mGraph);
    DijkstraNode* startNode = findNode(start.mId);
    DijkstraNode* goalNode = findNode(goal.mId);
    if (startNode == nullptr || goalNode == nullptr || startNode == goalNode)
    {
        return {};
    }
    startNode->mDistance = 0.0f;
    // The search does not stop at the goal but runs until every node is visited. Unreached nodes
    // taken at the end improve nothing, as their distance plus a weight is not below the unreached
    // value.
    for (DijkstraNode* current = startNode; current != nullptr; current = nextNode())
    {
        current->mVisited = 1;
        relaxNeighbours(*current);
    }
    // Back from the goal; a goal that was never reached has no way back.
    std::vector<int> route;
    for (const DijkstraNode* node = goalNode; node != nullptr; node = node->mPrevious)
    {
        route.push_back(node->mPoint->mId);
        // The ids were collected from goal to start, hence the reversal.
        if (node == startNode)
        {
            std::reverse(route.begin(), route.end());
            return route;
        }
    }
    return {};
}
