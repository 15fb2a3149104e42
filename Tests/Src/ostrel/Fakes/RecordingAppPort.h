#pragma once

#include "Src/ostrel/Ports/AppPort.h"

namespace test
{

// An application whose screen mode a switch toggles; counts the switches.
class RecordingAppPort : public AppPort
{
public:
    bool isWindowed() const override { return mWindowed; }
    void switchScreenMode() override
    {
        mWindowed = !mWindowed;
        ++mSwitches;
    }

    bool mWindowed = false;
    int mSwitches = 0;
};

} // namespace test
