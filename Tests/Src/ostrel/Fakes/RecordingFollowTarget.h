#pragma once

#include "Src/ostrel/Ports/FollowTarget.h"

namespace test
{

// Stands where a test puts it and counts the reads of its position.
class RecordingFollowTarget : public FollowTarget
{
public:
    math::Point3 getDrawPosition() const override
    {
        ++mReads;
        return mPosition;
    }

    math::Point3 mPosition;
    mutable int mReads = 0;
};

} // namespace test
