/*
 * Collects records, lanes and samples through chained calls and turns them into the bytes of a
 * path-cache file. The calls depend on order: a lane goes to the record added last, and a false
 * sample count applies to the next lane added. Nothing is serialised until Write, which leaves the
 * writer unchanged and can be called again.
 */
#include "Tests/Src/ostrel/Fakes/CacheWriter.h"

namespace test
{

CacheWriter& CacheWriter::Record(uint32_t linkIndex,
                                 std::vector<std::pair<int32_t, float>> sideTable)
{
    mRecords.push_back({linkIndex, std::move(sideTable), {}});
    return *this;
}

CacheWriter& CacheWriter::Lane(int32_t offset, std::vector<Sample> samples)
{
    // A record must have been added before, because back() on an empty vector is undefined.
    mRecords.back().mLanes.push_back({offset, std::move(samples), mNextSampleCount});
    // Back to the true count, so that one false count affects a single lane.
    mNextSampleCount = -1;
    return *this;
}

CacheWriter& CacheWriter::LieAboutRecords(uint32_t count)
{
    mRecordCount = count;
    return *this;
}

CacheWriter& CacheWriter::LieAboutSamples(uint32_t count)
{
    mNextSampleCount = count;
    return *this;
}

FieldWriter CacheWriter::Write() const
{
    FieldWriter out;
    // The count is held in 64 bits, so even 0xFFFFFFFF stays distinct from the -1 that means no
    // override. The records that follow are written in full either way.
    out.U32(mRecordCount >= 0 ? uint32_t(mRecordCount) : uint32_t(mRecords.size()));
    for (const auto& record : mRecords)
    {
        out.U32(record.mLinkIndex);
        out.U32(uint32_t(record.mSideTable.size()));
        for (const auto& [key, value] : record.mSideTable)
        {
            out.I32(key);
            out.F32(value);
        }
        out.U32(uint32_t(record.mLanes.size()));
        for (const auto& lane : record.mLanes)
        {
            out.I32(lane.mOffset);
            out.U32(lane.mSampleCount >= 0 ? uint32_t(lane.mSampleCount)
                                           : uint32_t(lane.mSamples.size()));
            for (const Sample& sample : lane.mSamples)
            {
                out.F32(sample.mExtra);
                out.F32(sample.mNormalX);
                out.F32(sample.mNormalY);
                out.F32(sample.mX);
                out.F32(sample.mY);
            }
        }
    }
    return out;
}

} // namespace test
