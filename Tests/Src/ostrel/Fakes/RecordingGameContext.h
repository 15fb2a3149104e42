#pragma once

#include "Src/ostrel/Ports/GameContext.h"

#include <vector>

namespace test
{

// The controller's place in the campaign as a test sets it; records what the
// progress store hands back.
class RecordingGameContext : public GameContext
{
public:
    int getEpisodeIndex() const override { return mEpisode; }
    int getLevelIndex() const override { return mLevel; }
    int getGameMode() const override { return mMode; }
    void setGameMode(int mode) override
    {
        mMode = mode;
        mModesSet.push_back(mode);
    }
    void setWalletGems(int gems) override { mWalletGems.push_back(gems); }

    int mEpisode = 0;
    int mLevel = 0;
    int mMode = 0;
    std::vector<int> mModesSet;
    std::vector<int> mWalletGems;
};

} // namespace test
