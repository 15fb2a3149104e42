#pragma once

#include "Src/ostrel/Ports/CheatKeys.h"

namespace test
{

// The controller's debug-key flag.
class RecordingCheatKeys : public CheatKeys
{
public:
    void enableCheatKeys() override { mEnabled = true; }

    bool mEnabled = false;
};

} // namespace test
