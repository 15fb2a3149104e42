#pragma once

#include "Src/ostrel/Ports/BoardPort.h"

namespace test
{

// Counts the level title cards the board is asked to show.
class RecordingBoard : public BoardPort
{
public:
    void showLevelTitle() override { ++mLevelTitles; }
    render::Font* font(const std::wstring&) override { return nullptr; }

    int mLevelTitles = 0;
};

} // namespace test
