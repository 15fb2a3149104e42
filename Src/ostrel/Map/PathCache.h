#pragma once

#include "Src/ostrel/Map/LaneGeometry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class MapGraph;
class OstrelLink;

// The lanes of one link, by lane offset, and the side table that cache files
// carry and nothing reads.
struct LinkLanes
{
    std::map<int, float> mSideTable;
    std::map<int, LaneSamples> mLanes;
    const OstrelLink* mLink = nullptr;
};

// What the lanes of a wave depend on: the id of the point its entries start
// at (-1 the first spawn point) and the "y" of each entry.
struct WaveLanes
{
    int mSpawner = 0;
    std::vector<float> mEntryYs;
};

// The lane paths of the current level: for the links the enemies use and the
// offsets that occur, evenly spaced samples beside the link curves. Filled
// from the level's cache file when there is a sound one, computed otherwise;
// a lane asked for later is computed then.
class PathCache
{
public:
    static constexpr int kLaneSegments = 20;

    // The graph outlives the cache.
    explicit PathCache(const MapGraph& graph);
    ~PathCache();
    PathCache(const PathCache&) = delete;
    PathCache& operator=(const PathCache&) = delete;

    // Empties the cache and reads the file; when there is no sound file,
    // computes the lanes of the waves' routes from every spawn point to the
    // goal.
    void build(const std::wstring& fileName, const std::vector<WaveLanes>& waves);
    // PV_OK when the file was read; PV_FAIL when it does not open or does not
    // fit the level (counts beyond its size, link indexes beyond the links),
    // and then the cache stays empty.
    int read(const std::wstring& fileName);
    // "ostrel/levels_<normal|hardcore>/level_EE_LL.cache" with the 1-based
    // episode and level numbers; hardcore in mode 3.
    static std::wstring getFileName(int episode, int level, int mode);

    // Stores the lane, replacing one already stored for (link, offset); the
    // link's record is made at the end when missing.
    void addLane(const OstrelLink* link, int offset, LaneSamples samples);
    // out becomes the stored samples of (link, offset); unchanged when the
    // first record of the link has no such lane.
    void findLanePath(const OstrelLink* link, int offset, std::vector<PathSample*>& out) const;
    // The samples of (link, offset), computed and stored when missing; empty
    // for a link without a curve.
    std::vector<PathSample*> lanePath(const OstrelLink* link, int offset);
    void clear();

    const std::vector<std::unique_ptr<LinkLanes>>& getRecords() const { return mRecords; }
    // Lanes computed since the cache was made.
    int getComputedLaneCount() const { return mComputedLanes; }

private:
    LinkLanes* findRecord(const OstrelLink* link) const;
    void computeLanes(const std::vector<WaveLanes>& waves);
    bool computeLane(const OstrelLink* link, int offset);

    const MapGraph& mGraph;
    std::vector<std::unique_ptr<LinkLanes>> mRecords;
    int mComputedLanes = 0;
};
