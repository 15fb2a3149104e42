#pragma once

#include "Src/ostrel/Ports/BoardPort.h"

namespace test
{

// Counts the level title cards the board is asked to show.
class RecordingBoard : public BoardPort
{
public:
    void showLevelTitle() override { ++mLevelTitles; }

    int mLevelTitles = 0;
};

} // namespace test
