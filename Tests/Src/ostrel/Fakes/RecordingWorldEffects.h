#pragma once

#include "Src/ostrel/Ports/WorldEffects.h"

namespace test
{

// Counts the calls that let the second effect list play out.
class RecordingWorldEffects : public WorldEffects
{
public:
    void finishSecondList() override { ++mFinished; }

    int mFinished = 0;
};

} // namespace test
