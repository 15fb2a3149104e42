#pragma once

#include <string>

class DataSheets;
class UpgradeList;
struct UpgradeState;

// The game controller as the HUD and its screens see it: the screen state,
// the game speed, the counters, the aimed spell, the level sequence and the
// prototypes and upgrades behind the spell cooldowns.
class HudController
{
public:
    virtual ~HudController() = default;

    virtual int getScreenState() const = 0;
    virtual void setScreenState(int state) = 0;
    // 0 paused, 1 normal, 2 fast.
    virtual float getGameSpeed() const = 0;
    virtual void setGameSpeed(float speed) = 0;

    virtual float getLives() const = 0;
    virtual float getMaxLives() const = 0;
    // The level wallet.
    virtual int getMoney() const = 0;
    virtual int getGems() const = 0;
    // The waves that are not linked to start with another one, and how many
    // of them have finished.
    virtual int getMainWaveCount() const = 0;
    virtual int getFinishedMainWaves() const = 0;

    // A spell button is being aimed with.
    virtual bool hasAimedSpell() const = 0;
    virtual int getTowerCount() const = 0;

    // Where the profiles screen returns to, and the state a message's "ok"
    // returns to.
    virtual void setReturnScreen(const std::wstring& name) = 0;
    virtual void setMessageReturnState(int state) = 0;

    // The level sequence.
    virtual int getEpisodeIndex() const = 0;
    virtual int getLevelIndex() const = 0;
    virtual void setLevelIndex(int level) = 0;
    // 0, 1, 2 the difficulties, 3 hardcore.
    virtual int getGameMode() const = 0;
    virtual void setGameMode(int mode) = 0;
    // The mode the progress store keeps for the player.
    virtual int getStoredGameMode() = 0;
    // The current episode's normal and hardcore level counts.
    virtual int getLevelCount() const = 0;
    virtual int getHardcoreLevelCount() const = 0;
    virtual void startLevel() = 0;

    // The prototypes (null before the tables are read), the upgrades and what
    // the player bought and unlocked.
    virtual const DataSheets* getSheets() const = 0;
    virtual const UpgradeList* getUpgrades() const = 0;
    virtual UpgradeState getUpgradeState() const = 0;
};
