#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class GameContext;
class PlayerProgress;

// Which tower and spell ids are available at each (episode, level) of the
// campaign, read from "ostrel/unlocks.csv": each line adds its ids to those
// of every line before it. The id -1 makes every id available; hardcore mode
// has everything available.
class UnlockTable
{
public:
    UnlockTable(const GameContext& context, PlayerProgress& progress);
    UnlockTable(const GameContext& context, PlayerProgress& progress, const std::wstring& path);

    // At the controller's current (episode, level); always in hardcore mode.
    bool isUnlocked(int id) const;
    // At the player's furthest (episode, level), whatever the mode.
    bool isUnlockedAtFurthestLevel(int id);
    // Appends the ids that the current (episode, level) adds; in hardcore
    // mode 36, 37 and 38 at the first level of the first episode.
    void getNewUnlocks(std::vector<int>& out) const;

private:
    using Key = std::pair<int, int>;

    void load(const std::wstring& path);
    bool isAvailableAt(int id, int episode, int level) const;

    const GameContext& mContext;
    PlayerProgress& mProgress;
    std::map<Key, std::vector<int>> mAvailable; // this line's ids and all before
    std::map<Key, std::vector<int>> mNew;       // this line's ids only
};
