#pragma once

#include "Src/ostrel/Ports/VolumeSource.h"
#include "Src/ostrel/Progress/LevelResult.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

class AppPort;
class GameContext;
class GameTables;
class TutorialSink;
class UpgradeList;

// The game's view of the current player profile: everything the game
// remembers about a player lives as elements inside that player's "Profile"
// element of profiles.xml. Reads fall back to defaults and create missing
// elements; every setter saves the whole file. It also manages the player
// profile list.
//
// Without a current profile in the engine's store it works on a profile of
// its own in memory and saves nothing.
class PlayerProgress : public VolumeSource
{
public:
    // Registers itself with the setup table of the tables, which reads the
    // stars through it.
    PlayerProgress(GameContext& context, GameTables& tables, const UpgradeList& upgrades,
                   TutorialSink& tutorial, AppPort& app);
    ~PlayerProgress() override;
    PlayerProgress(const PlayerProgress&) = delete;
    PlayerProgress& operator=(const PlayerProgress&) = delete;

    // Appends "levels" and "towers" when missing; version 4.
    void ensureStructure();
    void save();

    // Levels, keyed by episode, level index and mode.
    tinyxml2::XMLElement* findOrCreateLevel(int episode, int level, int mode);
    LevelResult getLevelResult(int episode, int level, int mode);
    // Overwrites the counts, keeps the best total and stars. The gems of the
    // result are written into the level only: the wallet stored each gem as
    // it was picked up.
    void saveLevelResult(int episode, int level, int mode, const LevelResult& result);
    // Over every level of any mode; one episode, or all with -1.
    int getTotalStars(int episode);
    // The first level of the episode without stars, or its last level.
    int getOpenLevel(int episode, int mode);
    bool isLevelOpen(int episode, int level, int mode);
    // The highest available episode and its highest starred level.
    void getFurthestLevel(int& episode, int& level);
    int getLastEpisode();

    int getGems();
    void setGems(int gems);
    void addGems(int gems);

    // Both within [0, 1]; a stored NaN reads as 1.
    float getSoundVolume() override;
    float getMusicVolume() override;
    void setSoundVolume(float volume);
    void setMusicVolume(float volume);

    int getGameMode();
    void setGameMode(int mode);
    bool isFullscreen();
    void setFullscreen(bool fullscreen);

    // Steps and parameters of the tutorial; a missing one is created with 0
    // and saved.
    int getTutorialStepState(int step);
    void setTutorialStepState(int step, int state);
    bool isTutorialEnabled();
    void setTutorialEnabled(bool enabled);
    int getTutorialParam(const std::wstring& name);
    void setTutorialParam(const std::wstring& name, int value);

    // The bought step index that applies: -1 in hardcore mode.
    int getUpgradeLevel(int id);
    // The stored bought step index whatever the mode; -1 none.
    int getStoredUpgradeLevel(int id);
    // Stores the bought step index; an index below the stored one is refused.
    void setUpgradeLevel(int id, int level);

    // Build spots bought with gems, per level and apart for hardcore mode.
    void addOwnedSpot(const std::wstring& name, int episode, int level);
    bool isSpotOwned(const std::wstring& name, int episode, int level);

    int getEpisodeVisited(int episode, int mode);
    void setEpisodeVisited(int episode, int mode, int value);
    bool isEventSeen(int event);
    void setEventSeen(int event);

    // The player profile list: the engine's profiles without the first one.
    void refreshProfileNames();
    void selectProfile(const std::wstring& name);
    void createProfile(const std::wstring& name);
    // False (and nothing changes) when another profile has the name.
    bool renameProfile(const std::wstring& name);
    // Nothing happens while no player profile is selected.
    void deleteCurrentProfile();
    const std::vector<std::wstring>& getProfileNames() const { return mProfileNames; }
    // Empty when no player profile is selected.
    const std::wstring& getCurrentProfileName() const { return mCurrentName; }

private:
    void takeCurrentProfile();
    tinyxml2::XMLElement* child(const char* name) const;
    tinyxml2::XMLElement* childOrCreate(const char* name);
    tinyxml2::XMLElement* createChild(tinyxml2::XMLElement* parent, const char* name);
    float readVolume(const char* name);
    void writeVolume(const char* name, float volume);
    tinyxml2::XMLElement* findOrCreateTutorialStep(int step);
    tinyxml2::XMLElement* findOrCreateTutorialParam(const std::wstring& name);
    void createUpgradeRecords();

    GameContext& mContext;
    GameTables& mTables;
    const UpgradeList& mUpgrades;
    TutorialSink& mTutorial;
    AppPort& mApp;

    tinyxml2::XMLElement* mProfile = nullptr; // the engine's current profile, or mDetached's
    std::unique_ptr<tinyxml2::XMLDocument> mDetached;
    std::map<int, int> mUpgradeLevels; // upgrade id -> stored bought step index
    std::vector<std::wstring> mProfileNames;
    std::wstring mCurrentName;
};
