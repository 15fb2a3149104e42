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

    void drawLoadingFrame() override { ++mLoadingFrames; }
    void quit() override { ++mQuits; }

    bool mWindowed = false;
    int mSwitches = 0;
    int mLoadingFrames = 0;
    int mQuits = 0;
};

} // namespace test
