/*
 * Keeps lane samples by link and lane offset, read from a level's cache file or computed from the
 * link curves. build empties the records, tries read and falls back on computeLanes, which follows
 * the route from each spawn point to the goal. lanePath serves later requests and computes a lane
 * that has no samples yet. The records own the samples and callers get plain pointers to them,
 * which die when the cache is cleared or built again or the lane is replaced.
 */
#include "Src/ostrel/Map/PathCache.h"

#include "Core/Animation/BinaryReader.h"
#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Src/ostrel/Map/MapGraph.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Progress/GameMode.h"

#include <cstdio>

namespace
{

// The smallest sizes of the file's parts, by which every count is checked
// against the bytes left before anything is made for it.
constexpr uint32_t kRecordBytes = 12; // link index, side count, lane count
// An integer key and a float value, four bytes each.
constexpr uint32_t kSideBytes = 8;
constexpr uint32_t kLaneBytes = 8; // offset, sample count
// Five floats of four bytes, as readSample takes them.
constexpr uint32_t kSampleBytes = 20;

bool readSample(lightwave::BinaryReader& reader, PathSample& sample)
{
    // The && chain reads the fields strictly in file order, the normal before the position, and
    // stops at the first failure.
    return reader.ReadFloat(sample.mExtra) && reader.ReadFloat(sample.mNormalX) &&
           reader.ReadFloat(sample.mNormalY) && reader.ReadFloat(sample.mX) &&
           reader.ReadFloat(sample.mY);
}

bool readLane(lightwave::BinaryReader& reader, LinkLanes& record)
{
    int32_t offset = 0;
    uint32_t count = 0;
    // The count is checked before the reserve, so a damaged one fails the read instead of claiming
    // memory: 100 samples need 2000 bytes left in the file.
    if (!reader.ReadI32(offset) || !reader.ReadU32(count) || !reader.CanHold(count, kSampleBytes))
    {
        return false;
    }
    LaneSamples samples;
    samples.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        auto sample = std::make_unique<PathSample>();
        if (!readSample(reader, *sample))
        {
            return false;
        }
        samples.push_back(std::move(sample));
    }
    // The lane is stored only after its last sample is read; a repeated offset in the same record
    // replaces the earlier lane.
    record.mLanes[offset] = std::move(samples);
    return true;
}

bool readRecord(lightwave::BinaryReader& reader, const OstrelLinkList& links, LinkLanes& record)
{
    uint32_t index = 0;
    uint32_t sides = 0;
    // The index is tested before it is used as a subscript. It counts in the link list's order, so
    // the level's links must be loaded before the cache is read.
    if (!reader.ReadU32(index) || index >= links.getLinks().size() || !reader.ReadU32(sides) ||
        !reader.CanHold(sides, kSideBytes))
    {
        return false;
    }
    record.mLink = links.getLinks()[index].get();
    for (uint32_t i = 0; i < sides; ++i)
    {
        int32_t key = 0;
        float value = 0.0f;
        if (!reader.ReadI32(key) || !reader.ReadFloat(value))
        {
            return false;
        }
        // The pairs have to be read through in any case, because the lane count comes after them.
        record.mSideTable[key] = value;
    }
    uint32_t lanes = 0;
    if (!reader.ReadU32(lanes) || !reader.CanHold(lanes, kLaneBytes))
    {
        return false;
    }
    for (uint32_t i = 0; i < lanes; ++i)
    {
        if (!readLane(reader, record))
        {
            return false;
        }
    }
    return true;
}

} // namespace

PathCache::PathCache(const MapGraph& graph) : mGraph(graph)
{
}

PathCache::~PathCache() = default;

void PathCache::build(const std::wstring& fileName, const std::vector<WaveLanes>& waves)
{
    clear();
    // read appends to the records, so they are cleared first; otherwise findRecord would still
    // meet a link's older record before the new one.
    if (read(fileName) != PV_OK)
    {
        computeLanes(waves);
    }
}

int PathCache::read(const std::wstring& fileName)
{
    std::unique_ptr<file::FileInfo> info(
        file::FileManager::Instance()->Open(fileName, nullptr, 0, nullptr));
    // Declared after info, so the stream is destroyed before the file object it came from.
    std::unique_ptr<base::Stream> stream(info != nullptr ? info->OpenStream() : nullptr);
    if (stream == nullptr)
    {
        return PV_FAIL;
    }
    lightwave::BinaryReader reader(*stream);
    uint32_t count = 0;
    bool sound = reader.ReadU32(count) && reader.CanHold(count, kRecordBytes);
    for (uint32_t i = 0; sound && i < count; ++i)
    {
        auto record = std::make_unique<LinkLanes>();
        sound = readRecord(reader, mGraph.getLinks(), *record);
        // A record that failed halfway is pushed too, but sound then ends the loop and the clear
        // below drops it.
        mRecords.push_back(std::move(record));
    }
    if (!sound)
    {
        PV_LOG(L"The path cache %s does not fit its level; the lanes are computed\n") % fileName;
        // The file counts as a whole: records read before the failure go as well, so the
        // computation starts from an empty cache.
        clear();
        return PV_FAIL;
    }
    return PV_OK;
}

std::wstring PathCache::getFileName(int episode, int level, int mode)
{
    char name[96];
    // Episode 0, level 4 in a mode other than hardcore gives
    // "ostrel/levels_normal/level_01_05.cache".
    std::snprintf(name, sizeof(name), "ostrel/levels_%s/level_%02d_%02d.cache",
                  mode == kHardcoreMode ? "hardcore" : "normal", episode + 1, level + 1);
    // Widening character by character is enough, as the name holds only ASCII.
    return std::wstring(name, name + std::char_traits<char>::length(name));
}

LinkLanes* PathCache::findRecord(const OstrelLink* link) const
{
    for (const auto& record : mRecords)
    {
        if (record->mLink == link)
        {
            return record.get();
        }
    }
    return nullptr;
}

void PathCache::addLane(const OstrelLink* link, int offset, LaneSamples samples)
{
    LinkLanes* record = findRecord(link);
    if (record == nullptr)
    {
        mRecords.push_back(std::make_unique<LinkLanes>());
        record = mRecords.back().get();
        record->mLink = link;
    }
    record->mLanes[offset] = std::move(samples);
}

void PathCache::findLanePath(const OstrelLink* link, int offset,
                             std::vector<PathSample*>& out) const
{
    const LinkLanes* record = findRecord(link);
    if (record == nullptr)
    {
        return;
    }
    const auto lane = record->mLanes.find(offset);
    if (lane == record->mLanes.end())
    {
        return;
    }
    out.clear();
    for (const auto& sample : lane->second)
    {
        out.push_back(sample.get());
    }
}

std::vector<PathSample*> PathCache::lanePath(const OstrelLink* link, int offset)
{
    std::vector<PathSample*> samples;
    findLanePath(link, offset, samples);
    // A lane stored with no samples also counts as missing here; computeLane replaces it, and the
    // second lookup picks up the result.
    if (samples.empty() && computeLane(link, offset))
    {
        findLanePath(link, offset, samples);
    }
    return samples;
}

void PathCache::clear()
{
    mRecords.clear();
}

bool PathCache::computeLane(const OstrelLink* link, int offset)
{
    LinkCurve curve;
    // The curve is fetched before anything is stored, so a link without both ends adds no record
    // and does not raise the count.
    if (!mGraph.getLinkCurve(link, curve))
    {
        return false;
    }
    LaneSamples samples;
    resampleLane(curve, float(offset), kLaneSegments, samples);
    addLane(link, offset, std::move(samples));
    ++mComputedLanes;
    return true;
}

void PathCache::computeLanes(const std::vector<WaveLanes>& waves)
{
    const OstrelPointList& points = mGraph.getPoints();
    const OstrelPoint* goal = points.findGoalPoint();
    const OstrelPoint* firstSpawn = points.findSpawnPoint();
    for (const OstrelPoint* spawn : points.findSpawnPoints())
    {
        // Without a goal, findPath returns no ids and the route is empty, so nothing is computed
        // for this spawn point.
        const std::vector<const OstrelLink*> route =
            mGraph.getRouteLinks(mGraph.findPath(spawn, goal));
        for (const WaveLanes& wave : waves)
        {
            // With spawn points 4 and 9 in list order, a wave whose spawner is -1 resolves to 4
            // and is skipped in the pass for 9.
            const int spawner = wave.mSpawner == -1 && firstSpawn != nullptr ? firstSpawn->mId
                                                                             : wave.mSpawner;
            if (spawner != spawn->mId)
            {
                continue;
            }
            for (const float y : wave.mEntryYs)
            {
                const int offset = laneOffsetForY(y);
                for (const OstrelLink* link : route)
                {
                    std::vector<PathSample*> found;
                    findLanePath(link, offset, found);
                    // Routes can share links and entries can share an offset, so a lane that is
                    // already there is kept. For a null link in the route computeLane returns
                    // false and stores nothing.
                    if (found.empty())
                    {
                        computeLane(link, offset);
                    }
                }
            }
        }
    }
}
