#pragma once

#include <memory>
#include <vector>

class MapGraph;
class OstrelPoint;

// One point of a route search.
struct DijkstraNode
{
    static constexpr float kUnreached = 10000000.0f;

    const OstrelPoint* mPoint = nullptr;
    DijkstraNode* mPrevious = nullptr;
    float mDistance = kUnreached;
    int mVisited = 0;
    std::vector<int> mNeighbours; // point ids
};

// Fills the nodes of a search.
class DijkstraDataExtractor
{
public:
    virtual ~DijkstraDataExtractor() = default;
    virtual void extractData(const MapGraph& graph) = 0;
    virtual std::vector<std::unique_ptr<DijkstraNode>>& getNodes() = 0;
};

// One node per point of the map, in list order, each with its neighbours.
class MapExtractor : public DijkstraDataExtractor
{
public:
    void extractData(const MapGraph& graph) override;
    std::vector<std::unique_ptr<DijkstraNode>>& getNodes() override { return mNodes; }

private:
    std::vector<std::unique_ptr<DijkstraNode>> mNodes;
};

// One shortest-route query: the plain quadratic form of Dijkstra's search,
// without a priority queue, over a few tens of points. Edge weights are the
// straight distances between joined points.
class DijkstraSearch
{
public:
    DijkstraSearch(DijkstraDataExtractor& extractor, const MapGraph& graph);

    // The point ids from start to goal; empty when the start is not a point,
    // start and goal are the same, or the goal is out of reach.
    std::vector<int> findPath(const OstrelPoint& start, const OstrelPoint& goal);

private:
    DijkstraNode* findNode(int pointId) const;
    DijkstraNode* nextNode() const;
    void relaxNeighbours(DijkstraNode& current);

    DijkstraDataExtractor& mExtractor;
    const MapGraph& mGraph;
};
