/*
 * Checks how the sampled lanes of a level's links get into the cache: read from a file that fits
 * the level, or else computed along the routes of the waves. build computes only when no file can
 * be read; lanePath adds a single lane on demand, while findLanePath just looks. Lanes are kept by
 * link and offset, and the computed count tells whether any were made rather than read. The
 * fixture loads the network but builds nothing, so a test that wants a file must write it before
 * calling build.
 */
#include "Core/Base/Result.h"
#include "Src/ostrel/Map/MapGraph.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Map/PathCache.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/CacheWriter.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace
{

// Both constants name one file, wide for the cache and narrow for the test's data folder. If they
// differed, build would miss the file and compute instead.
const wchar_t* const kCacheName = L"ostrel/levels_normal/level_01_01.cache";
const char* const kCacheFile = "ostrel/levels_normal/level_01_01.cache";

// Two spawn points whose routes meet at point 2 and share the link 2-3 to the
// goal; point 9 spawns too but is never used by a wave.
const char* const kPoints = R"(<points>
  <p id="0" x="0" y="0" spawn="1"/>
  <p id="1" x="0" y="200" spawn="1"/>
  <p id="2" x="100" y="100"/>
  <p id="3" x="300" y="100" goal="1"/>
  <p id="4" x="500" y="100" goal="1"/>
</points>)";
// The anchors lie at the midpoints, so the links are straight. Link() and the records of a cache
// file count the links in this order, from 0.
const char* const kLinks = R"(<links>
  <l sid="0" eid="2" anchor_x="50" anchor_y="50"/>
  <l sid="1" eid="2" anchor_x="50" anchor_y="150"/>
  <l sid="2" eid="3" anchor_x="200" anchor_y="100"/>
  <l sid="3" eid="4" anchor_x="400" anchor_y="100"/>
</links>)";

class PathCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        test::LogText::Capture(&mLog);
        mPointsXml.Parse(kPoints);
        mLinksXml.Parse(kLinks);
        mPoints.loadFromXML(mPointsXml.RootElement(), 1.0f);
        mLinks.loadFromXML(mLinksXml.RootElement(), 1.0f);
    }
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    const OstrelLink* Link(int index) const { return mLinks.getLinks()[size_t(index)].get(); }
    // 0 means that the lane is not stored: the look-up computes nothing and leaves the empty list
    // alone.
    size_t LaneSize(const OstrelLink* link, int offset) const
    {
        std::vector<PathSample*> samples;
        mCache.findLanePath(link, offset, samples);
        return samples.size();
    }

    std::wstring mLog;
    test::DataRoot mData;
    tinyxml2::XMLDocument mPointsXml;
    tinyxml2::XMLDocument mLinksXml;
    OstrelPointList mPoints;
    OstrelLinkList mLinks;
    // The graph refers to the lists and the cache to the graph, so they are declared in that order
    // and destroyed in reverse.
    MapGraph mGraph{mPoints, mLinks};
    PathCache mCache{mGraph};
};

TEST_F(PathCacheTest, FileNamesCountFromOneAndNameTheMode)
{
    // The first two numbers are raised by one and padded to two digits, so 11 becomes 12 and 0
    // becomes 01. Modes 0 and 1 share a folder.
    EXPECT_EQ(PathCache::getFileName(0, 2, 1), L"ostrel/levels_normal/level_01_03.cache");
    EXPECT_EQ(PathCache::getFileName(11, 0, 0), L"ostrel/levels_normal/level_12_01.cache");
    EXPECT_EQ(PathCache::getFileName(1, 3, 3), L"ostrel/levels_hardcore/level_02_04.cache");
}

// Without a file every wave's lanes along its spawn point's route to the
// first goal are computed; a link two routes share is computed once per
// offset.
TEST_F(PathCacheTest, WithoutAFileTheWavesLanesAreComputedOnce)
{
    const std::vector<WaveLanes> waves = {
        {0, {-65.0f, -100.0f}}, // offsets 0 and 10 from point 0
        {1, {-65.0f}},          // offset 0 from point 1
        {-1, {-100.0f}},        // the first spawn point, again offset 10
        {7, {0.0f}},            // no spawn point of that id
    };
    mCache.build(kCacheName, waves);

    // Wave 0 takes links 0 and 2 at two offsets, 4 lanes. Wave 1 adds only link 1, as link 2 at
    // offset 0 is there already, and the last two waves add none.
    EXPECT_EQ(mCache.getComputedLaneCount(), 5);
    EXPECT_GT(LaneSize(Link(0), 0), 1u);
    EXPECT_GT(LaneSize(Link(0), 10), 1u);
    EXPECT_GT(LaneSize(Link(1), 0), 1u);
    EXPECT_EQ(LaneSize(Link(1), 10), 0u);
    EXPECT_GT(LaneSize(Link(2), 0), 1u);
    EXPECT_GT(LaneSize(Link(2), 10), 1u);
    EXPECT_EQ(LaneSize(Link(3), 0), 0u); // beyond the first goal
    EXPECT_EQ(LaneSize(Link(2), -20), 0u);

    // A lane asked for later is computed then, once.
    const std::vector<PathSample*> late = mCache.lanePath(Link(2), -20);
    EXPECT_GT(late.size(), 1u);
    // The same pointers come back, so the lane was kept and not sampled again.
    EXPECT_EQ(mCache.lanePath(Link(2), -20), late);
    EXPECT_EQ(mCache.getComputedLaneCount(), 6);
    EXPECT_TRUE(mCache.lanePath(nullptr, 0).empty());
}

TEST_F(PathCacheTest, WithoutAGoalNoLaneIsComputed)
{
    tinyxml2::XMLDocument points;
    points.Parse(R"(<points><p id="0" spawn="1"/><p id="2" x="100"/></points>)");
    // This takes both goals away from the graph as well. Without a goal there is no route, and not
    // even an empty record is made.
    mPoints.loadFromXML(points.RootElement(), 1.0f);
    mCache.build(kCacheName, {{0, {-65.0f}}, {-1, {-65.0f}}});
    EXPECT_TRUE(mCache.getRecords().empty());
    EXPECT_EQ(mCache.getComputedLaneCount(), 0);
}

TEST_F(PathCacheTest, AFileIsReadAsItIsAndNothingIsComputed)
{
    mData.Write(kCacheFile, test::CacheWriter()
                                .Record(2, {{3, 0.5f}})
                                .Lane(5, {{9.0f, 0.0f, 1.0f, 10.0f, 20.0f},
                                          {9.0f, 0.6f, 0.8f, 11.0f, 21.0f}})
                                .Lane(-4, {{0.0f, 0.0f, 1.0f, 1.0f, 2.0f}})
                                .Record(0)
                                .Bytes());
    // The wave needs link 0 at offset 0, which the file lacks; a file that could be read is not
    // topped up.
    mCache.build(kCacheName, {{0, {-65.0f}}});

    EXPECT_EQ(mCache.getComputedLaneCount(), 0);
    ASSERT_EQ(mCache.getRecords().size(), 2u);
    const LinkLanes& record = *mCache.getRecords()[0];
    EXPECT_EQ(record.mLink, Link(2));
    EXPECT_EQ(record.mSideTable.at(3), 0.5f);
    std::vector<PathSample*> lane;
    mCache.findLanePath(Link(2), 5, lane);
    ASSERT_EQ(lane.size(), 2u);
    EXPECT_EQ(lane[1]->mExtra, 9.0f);
    EXPECT_EQ(lane[1]->mNormalX, 0.6f);
    EXPECT_EQ(lane[1]->mNormalY, 0.8f);
    EXPECT_EQ(lane[1]->mX, 11.0f);
    EXPECT_EQ(lane[1]->mY, 21.0f);
    EXPECT_EQ(LaneSize(Link(2), -4), 1u);
    EXPECT_EQ(LaneSize(Link(0), 0), 0u); // the file has its record but no lane
}

TEST_F(PathCacheTest, AnEmptyFileListLeavesTheCacheEmpty)
{
    // A list of no records is a sound file, unlike one of no bytes, so nothing is computed for the
    // wave.
    mData.Write(kCacheFile, test::CacheWriter().Bytes());
    mCache.build(kCacheName, {{0, {-65.0f}}});
    EXPECT_TRUE(mCache.getRecords().empty());
    EXPECT_EQ(mCache.getComputedLaneCount(), 0);
}

// A file that does not fit the level is thrown away whole and the lanes are
// computed: cut short anywhere, counts beyond its size, or a link that the
// level does not have.
TEST_F(PathCacheTest, UnsoundFilesAreDiscardedForComputedLanes)
{
    const test::CacheWriter sound =
        test::CacheWriter().Record(2, {{1, 1.0f}}).Lane(0, {{}, {0.0f, 0.0f, 1.0f, 5.0f, 5.0f}});
    std::vector<std::string> files;
    const test::FieldWriter fields = sound.Write();
    for (const size_t end : fields.FieldEnds())
    {
        // The full length is left out, as it would be read with success.
        if (end < fields.Bytes().size())
        {
            files.push_back(fields.Bytes().substr(0, end));
        }
    }
    files.push_back(std::string());
    files.push_back(test::CacheWriter(sound).LieAboutRecords(0x40000000u).Bytes());
    files.push_back(test::CacheWriter()
                        .Record(2)
                        .LieAboutSamples(0xFFFFFFFFu)
                        .Lane(0, {{}})
                        .Bytes());
    // The level's links are 0 to 3, so 4 is the first index without one.
    files.push_back(test::CacheWriter().Record(4).Lane(0, {{}}).Bytes());
    for (const std::string& file : files)
    {
        mData.Write(kCacheFile, file);
        // A new cache starts its count at 0; the 2 lanes are then links 0 and 2 at offset 0. read
        // is tried by itself first, to see that a failure partway keeps no records.
        PathCache cache(mGraph);
        EXPECT_EQ(cache.read(kCacheName), PV_FAIL) << file.size();
        EXPECT_TRUE(cache.getRecords().empty());
        cache.build(kCacheName, {{0, {-65.0f}}});
        EXPECT_EQ(cache.getComputedLaneCount(), 2) << file.size();
    }
    EXPECT_NE(mLog.find(L"does not fit its level"), std::wstring::npos);
}

TEST_F(PathCacheTest, StoredLanesAreReplacedAndMissingOnesLeaveTheOutputAlone)
{
    LaneSamples first;
    first.push_back(std::make_unique<PathSample>());
    mCache.addLane(Link(1), 3, std::move(first));
    LaneSamples second;
    second.push_back(std::make_unique<PathSample>());
    second.push_back(std::make_unique<PathSample>());
    // The second lane takes the place of the first under the same link and offset: 2 samples, not
    // 3. Samples are held by unique_ptr, so a lane is handed over by move.
    mCache.addLane(Link(1), 3, std::move(second));
    EXPECT_EQ(mCache.getRecords().size(), 1u);
    EXPECT_EQ(LaneSize(Link(1), 3), 2u);

    PathSample kept;
    // One entry is put in beforehand to show that a miss neither clears nor adds. The first call
    // misses on the offset, the second on the link.
    std::vector<PathSample*> out{&kept};
    mCache.findLanePath(Link(1), 4, out);
    mCache.findLanePath(Link(0), 3, out);
    EXPECT_EQ(out, std::vector<PathSample*>{&kept});

    mCache.clear();
    EXPECT_TRUE(mCache.getRecords().empty());
}

} // namespace
