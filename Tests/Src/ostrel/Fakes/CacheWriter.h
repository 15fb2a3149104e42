#pragma once

#include "Tests/Helpers/FieldWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test
{

// Writes a level's path-cache file: the record count, then per record the
// link index, the side table and the lanes, each lane its offset and its
// samples (extra, normal x, normal y, x, y). Counts can be given in place of
// the true ones to make files that lie about their size.
class CacheWriter
{
public:
    struct Sample
    {
        float mExtra = 0.0f;
        float mNormalX = 0.0f;
        float mNormalY = 0.0f;
        float mX = 0.0f;
        float mY = 0.0f;
    };

    CacheWriter& Record(uint32_t linkIndex, std::vector<std::pair<int32_t, float>> sideTable = {});
    // A lane of the last record.
    CacheWriter& Lane(int32_t offset, std::vector<Sample> samples);
    // The record count, or the sample count of the next lane, written as
    // this value instead of the true one.
    CacheWriter& LieAboutRecords(uint32_t count);
    CacheWriter& LieAboutSamples(uint32_t count);

    // The file, with the field ends to cut it at.
    FieldWriter Write() const;
    std::string Bytes() const { return Write().Bytes(); }

private:
    struct LaneFields
    {
        int32_t mOffset = 0;
        std::vector<Sample> mSamples;
        int64_t mSampleCount = -1; // -1: the true count
    };
    struct RecordFields
    {
        uint32_t mLinkIndex = 0;
        std::vector<std::pair<int32_t, float>> mSideTable;
        std::vector<LaneFields> mLanes;
    };

    std::vector<RecordFields> mRecords;
    int64_t mRecordCount = -1;
    int64_t mNextSampleCount = -1;
};

} // namespace test
