#pragma once

#include "Src/ostrel/Ports/ScreenRectSource.h"

namespace test
{

// Answers with the rectangle a test sets and counts the reads.
class RecordingScreenRect : public ScreenRectSource
{
public:
    math::Rect<float> getScreenRect() override
    {
        ++mReads;
        return mRect;
    }

    math::Rect<float> mRect;
    int mReads = 0;
};

} // namespace test
