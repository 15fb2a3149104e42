#pragma once

// The game controller as the tables and the progress store see it: where the
// player is in the campaign and in which mode, and the two values that a
// switch of player profile hands back to it.
class GameContext
{
public:
    virtual ~GameContext() = default;

    // The episode and the level within it being played, both from 0.
    virtual int getEpisodeIndex() const = 0;
    virtual int getLevelIndex() const = 0;
    // 0, 1, 2 the difficulties, 3 hardcore.
    virtual int getGameMode() const = 0;
    virtual void setGameMode(int mode) = 0;
    // The gem count of the level wallet.
    virtual void setWalletGems(int gems) = 0;
};
