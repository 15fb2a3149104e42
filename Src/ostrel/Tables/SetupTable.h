#pragma once

#include <map>
#include <string>

class PlayerProgress;

// The setup sheet: per episode its number of levels in normal and in
// hardcore mode and the total stars that open it. Rows are kept across
// reloads: a reload replaces the rows the sheet still has.
class SetupTable
{
public:
    struct Row
    {
        int levels = 0;
        int hardcoreLevels = 0;
        int starsRequired = 0;
    };

    // Reads "ostrel/setup_sheet.csv".
    void load();
    void load(const std::wstring& path);

    // The store whose stars open and complete episodes; it lives as long as
    // this table. Without one no stars are held.
    void setProgress(PlayerProgress* progress) { mProgress = progress; }

    int getEpisodeCount() const { return int(mRows.size()); }
    // -1 when the episode has no row.
    int getLevelCount(int episode) const;
    int getHardcoreLevelCount(int episode) const;
    int getEpisodeStarsRequired(int episode) const;
    // Normal and hardcore levels of the episodes 0, 1, ... up to the first
    // index without a row; episodes without normal levels add nothing.
    int getTotalLevelCount() const;
    // The highest episode index with a row, -1 without rows.
    int getLastEpisode() const;

    // The episode has a row with levels and the player holds its stars.
    bool isEpisodeAvailable(int episode) const;
    // The player holds three stars per normal level of the episode.
    bool isEpisodeCompleted(int episode) const;

private:
    const Row* findRow(int episode) const;
    int totalStars(int episode) const;

    std::map<int, Row> mRows;
    PlayerProgress* mProgress = nullptr;
};
