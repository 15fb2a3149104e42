#pragma once

#include "Src/ostrel/Ports/AppPort.h"

namespace test
{

// An application whose screen mode a switch toggles; counts the switches
// and the loading frames drawn.
class RecordingAppPort : public AppPort
{
public:
    bool isWindowed() const override { return mWindowed; }
    void switchScreenMode() override
    {
        mWindowed = !mWindowed;
        ++mSwitches;
    }
    bool windowExceedsWorkArea() const override { return mExceedsWorkArea; }

    void drawLoadingFrame() override { ++mLoadingFrames; }

    bool mWindowed = false;
    bool mExceedsWorkArea = false;
    int mSwitches = 0;
    int mLoadingFrames = 0;
};

} // namespace test
